#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefKeys.h"
#include "core/Progression.h"

namespace core {

// Typed access to the stored settings. Booleans are stored as 1/0, doubles as their shortest
// round-trip text (invariant: '.' decimal point), lists as one text joined by "|".
class Prefs {
  public:
    static void SetInt(std::string_view key, int val);
    static void SetFloat(std::string_view key, float val);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void SetDouble(std::string_view key, double value);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Present: the stored integer is 1. Absent: defaultValue (so both "absent = false" and
    // "absent = true" keys read through this).
    static bool GetBool(std::string_view key, bool defaultValue = false);
    // An empty stored text reads as 0. A text that is not a number is logged and reads as
    // defaultValue; the stored text is left as it is.
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    // The shortest text that reads back as exactly `target`.
    static std::string DoubleToString(double target);
    // 0 for an empty text; nothing for a text that is not a number. Also reads a ',' decimal
    // separator, as texts written under a device culture have it.
    static std::optional<double> TryStringToDouble(std::string_view target);
    // TryStringToDouble with a bad text logged and read as 0.
    static double StringToDouble(std::string_view target);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Flushes the store to disk.
    static void Save();

    // The furthest unlocked position; a negative stored value reads as 0.
    static int UnlockedChapter();
    static void SetUnlockedChapter(int value);
    static int UnlockedSubChapter();
    static void SetUnlockedSubChapter(int value);
    static int UnlockedLevel();
    static void SetUnlockedLevel(int value);
    // `p` is the furthest unlocked level.
    static bool IsLastLevel(LevelPosition p);

    // The wheel's letter order of a level; empty when absent or unreadable.
    static std::vector<int> GetPanWordIndexes(int world, int subWorld, int level);
    static void SetPanWordIndexes(int world, int subWorld, int level, const std::vector<int>& indexes);

    // Bonus words found in a level; an absent key gives one empty word.
    static void SetExtraWords(int world, int subWorld, int level, const std::vector<std::string>& extraWords);
    static std::vector<std::string> GetExtraWords(int world, int subWorld, int level);
    static int ExtraProgress();
    static void SetExtraProgress(int value);
    static int ExtraTarget();  // 5 when absent
    static void SetExtraTarget(int value);
    static int TotalExtraAdded();
    static void SetTotalExtraAdded(int value);

    // The saved board of the level in play, one piece per "|"; absent gives one empty piece.
    // `key`: the chapters' board record, or another board's (the daily puzzle's).
    static std::vector<std::string> LevelProgress(std::string_view key = PrefKeys::kLevelProgress);
    static void SetLevelProgress(const std::vector<std::string>& pieces,
                                 std::string_view key = PrefKeys::kLevelProgress);

    static void AddToNumHint(int world, int subWorld, int level);
    static int GetNumHint(int world, int subWorld, int level);

    // Cash-taken and first-reward flags of a level; written without a flush, so that the caller
    // stores them together with the payment they record.
    static void SetIsGetCashReward(LevelPosition p, int value);
    static int GetIsGetCashReward(LevelPosition p);
    static void SetIsFirstLevel(LevelPosition p);
    static int GetIsFirstLevel(LevelPosition p);
};

}  // namespace core
