#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent key-value store of the platform: 32-bit integers, 32-bit floats and texts.
//
// Values live in memory; Save() commits every change since the last flush to SQLite (WAL) in one
// transaction, so a crash leaves exactly the last completed flush on disk. Reads always see the
// latest Set, flushed or not. Each key holds one kind: reading it as another kind gives the default,
// and setting it with another kind replaces it. Without Open() (tests) the store is memory-only.
// Calls are serialised by an internal lock; the game calls them from the main thread.
class PlayerPrefs {
  public:
    // Opens (creating it if needed) the store at dbPath and loads it, replacing the in-memory
    // values; an already open store is flushed and closed first.
    // Only a damaged store is replaced: one SQLite refuses or its integrity check faults, or one
    // found empty (or missing) though the marker "<dbPath>.marker", kept beside it while it holds
    // rows, says it held progress. Every row that can still be read is carried into a fresh store,
    // the damaged file is kept as "<dbPath>.corrupt-<timestamp>", and TakeNotice() tells the player
    // once.
    // Any other failure (disk full, read-only folder, cannot open, I/O error, locked) leaves the
    // file untouched: its values are loaded read-only when possible, Open returns false, the game
    // keeps running with SaveProblem() saying why, and later flushes retry the file.
    static bool Open(const std::string& dbPath);
    // Loads the store at dbPath for reading alone (a tool printing what it holds): nothing is
    // written there, not even a journal, and the store stays memory-only afterwards. False with
    // *error saying why when there is no store or it cannot be read.
    static bool OpenForReading(const std::string& dbPath, std::string* error);
    // Flushes and closes the store. The values stay readable; later changes live in memory only.
    static void Close();
    static bool IsOpen();
    // Path of the open store, empty when memory-only.
    static std::string Path();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // True when the key holds a value of any kind.
    static bool HasKey(std::string_view key);
    // Deleting an absent key does nothing.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key that starts with `prefix`, in byte order.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
    // Changes whenever the values are replaced wholesale (Open, OpenForReading, DeleteAll), so a
    // reader keeping a summary of some keys knows when to read them again.
    static uint64_t Generation();

    // Flushes the changes since the last flush in one transaction; nothing changed costs nothing.
    // On failure the changes stay pending (a later Save retries) and false is returned; a store
    // found corrupt here is moved aside and rebuilt from the values in memory. A store whose file
    // is no longer the one at its path (the folder was removed, the file deleted or replaced) is
    // written afresh with every value, the folder made again and a file found in its place kept
    // as "<dbPath>.replaced-<timestamp>"; TakeNotice() says so once, SaveProblem() while it fails.
    static bool Save();
    // Retries a failed flush, at most every kRetrySeconds; the frame loop calls it. While saving
    // works, checks as often that the store's file is still at its path.
    static void RetryIfFailing();
    static constexpr double kRetrySeconds = 5.0;

    // Why changes cannot reach the disk right now, in words for the player ("the disk is full");
    // empty while saving works (and for a memory-only store).
    static std::string SaveProblem();
    // A one-time message for the player (a damaged store was salvaged); empty once taken.
    static std::string TakeNotice();
};

}  // namespace engine
