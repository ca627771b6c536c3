/*
 * Drives PlayerPrefs, which answers from memory and writes to an SQLite file on Save or Close, and
 * looks at that file through separate connections. A getter alone does not prove that a value was
 * stored, so tests read the file with StoredText or close and open the store again. The damage
 * tests fill a store, break it on disk, then check which rows are salvaged, what is kept aside and
 * what the player is told. Others take the file away while it is open, block its path or plant bad
 * rows. PlayerPrefs is shared by the process, so the fixture empties it before each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/testing/TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the file with its own connection: what a crash right now would leave.
std::optional<std::string> StoredText(const fs::path& db, const std::string& key) {
    sqlite3* conn = nullptr;
    // Stays nullopt when the file, the table or the row is absent, so a missing key differs from a
    // stored empty text.
    std::optional<std::string> result;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The cast lets one helper compare every kind: the integer 120 comes back as "120".
        if (sqlite3_prepare_v2(conn, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            // Passing the length keeps NUL bytes inside the key.
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(st, 0);
                result = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then; closing a
    // null handle does nothing.
    sqlite3_close(conn);
    return result;
}

// Returns the first column of the first row, or an empty string when the statement fails or gives
// no row. It takes any SQL, and some tests pass a SELECT COUNT.
std::string Pragma(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    std::string result;
    // Unlike StoredText, this opens read-write and would create a missing file.
    sqlite3_open(db.c_str(), &conn);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(conn);
    return result;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 is a prefix test. A WAL moved aside with its store has "-wal" in
        // its name and is not counted, so one damaged store counts as one copy.
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Close comes first, so DeleteAll then empties the values in memory and not the file of an
        // earlier test.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
    void TearDown() override { PlayerPrefs::Close(); }

    TempDir dir_;
    // Must stay below dir_: members are initialized in the order of declaration, and this one uses
    // dir_.
    fs::path db_ = dir_ / "settings.db";
};

// No store is opened here, so this covers the values in memory alone.
TEST_F(PlayerPrefsTest, KindsAreKeptApartAndDefaultsApply) {
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");

    EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);
    // Asking for another kind gives the caller's default; the 7 is converted neither to text nor
    // to a float.
    EXPECT_EQ(PlayerPrefs::GetString("i", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");

    // Another kind replaces the key.
    PlayerPrefs::SetString("i", "now text");
    // A key holds one value of one kind, so the old 7 is gone rather than hidden behind the text.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -9), -9);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");

    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyAtFlushAndSurviveReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    // The mode is recorded in the file, so a second connection sees it. WAL also lets StoredText
    // read while the store is open.
    EXPECT_EQ(Pragma(db_, "PRAGMA journal_mode"), "wal");

    PlayerPrefs::SetInt("coins", 120);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_EQ(StoredText(db_, "coins"), std::nullopt);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(StoredText(db_, "coins"), "120");

    PlayerPrefs::SetInt("coins", 130);
    // Memory already says 130 while the file keeps the last flushed value.
    EXPECT_EQ(StoredText(db_, "coins"), "120");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(StoredText(db_, "coins"), "130");

    PlayerPrefs::DeleteKey("coins");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(StoredText(db_, "coins"), std::nullopt);
}

TEST_F(PlayerPrefsTest, EveryValueRoundTripsThroughTheFile) {
    // Would end the statement and drop the table if keys or values were pasted into the SQL text.
    const std::string injection = "x'); DROP TABLE prefs; --";
    // The length is given because construction from a plain literal would stop at the NUL and
    // leave "a".
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("tenth", 0.1f);
    // SQLite turns a bound NaN into NULL, so this float is easily lost on the way.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("unicode", "Grüße — 日本 ✓");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString(injection, injection);
    PlayerPrefs::SetString(withNul, withNul);
    // Flushed once before it is deleted, so the delete has to remove a real row and not just
    // cancel a pending change.
    PlayerPrefs::SetInt("gone", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();  // flushes the delete

    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    // NaN is not equal to itself, so EXPECT_EQ cannot be used.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Grüße — 日本 ✓");
    // GetString would return an empty text for an absent key too, so only HasKey shows that the
    // row exists.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString(injection), injection);
    EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

TEST_F(PlayerPrefsTest, DeleteAllThenSetKeepsOnlyTheLaterKeys) {
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The deletion and the later key go out in the same flush. If the rows were cleared after
    // writing "c", it would be lost; if the clearing were forgotten, "a" and "b" would return.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

struct Damage {
    const char* name;
    // Leaves a damaged file at db. Apart from WriteGarbage, these functions fill a real store
    // first.
    void (*apply)(const fs::path& db);
    bool rowsSurvive;  // some rows are still readable after this damage
};

void WriteGarbage(const fs::path& db) {
    std::ofstream(db, std::ios::binary) << "this is not a database at all, just text";
}

void FillStore(const fs::path& db) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    // 400 values of 200 bytes make 80,000 bytes, about twenty pages of 4096, so damage to a few
    // pages leaves rows on others.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
    ASSERT_TRUE(PlayerPrefs::Save());
    // No connection may hold the file while the caller damages it.
    PlayerPrefs::Close();
}

void Overwrite(const fs::path& db, std::streamoff at, const std::string& bytes) {
    // Opening for both in and out keeps the existing content; out alone would empty the file.
    std::fstream file(db, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DamagePages(const fs::path& db) {
    // A real store whose pages past the header are overwritten.
    FillStore(db);
    // With 4096-byte pages this starts 100 bytes into the second page and ends at byte 24196, in
    // the sixth. The first page, with the file header and the schema, stays whole.
    Overwrite(db, 4096 + 100, std::string(20000, '\x5a'));
}

void FlipTwoBytes(const fs::path& db) {
    // The cell count of one leaf page: the b-tree no longer adds up.
    FillStore(db);
    std::fstream file(db, std::ios::binary | std::ios::in | std::ios::out);
    // 4096 * 5 is where the sixth page starts, and bytes 3 and 4 of a b-tree page header hold its
    // cell count.
    for (const std::streamoff at : {4096 * 5 + 3, 4096 * 5 + 4}) {
        file.seekg(at);
        // XOR with a non-zero value is certain to change the byte, whatever it was. The seeks
        // around it are required when a file stream switches between reading and writing.
        const char c = static_cast<char>(file.get() ^ 0x5a);
        file.seekp(at);
        file.put(c);
    }
}

// Rewrites the table's declaration behind SQLite's back, as a damaged schema page would.
void Redeclare(const fs::path& db, const char* sql, const char* thenRun = nullptr) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    // sql is placed between single quotes and so must not contain any.
    const std::string update = std::string("PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='") +
                               sql + "' WHERE name='prefs'; PRAGMA writable_schema=OFF;";
    EXPECT_EQ(sqlite3_exec(conn, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(conn);
    sqlite3_close(conn);
    if (!thenRun) return;
    // A new connection is needed: the first one had already read the old declaration, while this
    // one parses the new one.
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(conn, thenRun, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(conn);
    sqlite3_close(conn);
}

void KeysOutOfOrder(const fs::path& db) {
    // The rows stay in ascending order while the table now says descending: "row not in PRIMARY
    // KEY order", which SQLite's quick check does not see.
    FillStore(db);
    Redeclare(db,
              "CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY(key DESC)) "
              "WITHOUT ROWID");
}

void NullKind(const fs::path& db) {
    // "NULL value in prefs.kind": the NOT NULL is lifted, one row loses its kind, the NOT NULL returns.
    FillStore(db);
    // The UPDATE only works between the two declarations, since NOT NULL would refuse it.
    Redeclare(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER, value) WITHOUT ROWID",
              "UPDATE prefs SET kind = NULL WHERE key = 'key7'");
    Redeclare(
        db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
}

void ZeroBytes(const fs::path& db) {
    // A store that held progress, truncated: SQLite alone would open it as a new, empty one.
    FillStore(db);
    // Only the main file is cut; whatever the store keeps beside it stays.
    fs::resize_file(db, 0);
}

// Inherits the empty store and the folder from PlayerPrefsTest and adds the damage as parameter.
class PlayerPrefsDamageTest : public PlayerPrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PlayerPrefsDamageTest, ReadableRowsAreCarriedIntoAFreshStoreAndThePlayerIsToldOnce) {
    GetParam().apply(db_);
    // Measured after the damage, to be compared with the copy kept aside.
    const auto before = fs::file_size(db_);
    const int errors = Log::Count(LogLevel::Error);

    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_GT(Log::Count(LogLevel::Error), errors);
    int kept = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (!PlayerPrefs::HasKey(key)) continue;
        ++kept;
        // A salvaged row must be complete; a shortened or altered value counts as a failure, not
        // as a loss.
        EXPECT_EQ(PlayerPrefs::GetString(key), std::string(200, 'x')) << key;
    }
    if (GetParam().rowsSurvive) {
        // How many rows survive depends on which pages were hit, so only a lower bound is checked.
        EXPECT_GT(kept, 100);
    } else {
        EXPECT_EQ(kept, 0);
    }
    const std::string notice = PlayerPrefs::TakeNotice();
    // The notice must name the number of rows kept, so with 350 kept it has to contain "350"; with
    // none it must say that nothing could be recovered.
    EXPECT_NE(notice.find(kept > 0 ? std::to_string(kept) : std::string("could not be recovered")), std::string::npos)
        << notice;
    // Taking the notice clears it, so the player sees it once.
    EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");
    const auto copies = CorruptCopies(dir_.path());
    ASSERT_EQ(copies.size(), 1u);
    // The same size suggests that the damaged file was kept as it was found and not repaired in
    // place.
    EXPECT_EQ(fs::file_size(copies[0]), before);

    // The salvaged rows are in the new file, not only in memory.
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    int reopened = 0;
    // HasKey adds 1 for each key found.
    for (int i = 0; i < 400; ++i) reopened += PlayerPrefs::HasKey("key" + std::to_string(i));
    EXPECT_EQ(reopened, kept);
    EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
    // Still one copy: the fresh store must not be taken for a damaged one at the next start.
    EXPECT_EQ(CorruptCopies(dir_.path()).size(), 1u);
    // The full check also covers key order and NOT NULL, which two of the damages break.
    EXPECT_EQ(Pragma(db_, "PRAGMA integrity_check"), "ok");
}

// The last argument turns Damage::name into the test's name, so names must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Damages, PlayerPrefsDamageTest,
                         ::testing::Values(Damage{"Garbage", &WriteGarbage, false},
                                           Damage{"Pages", &DamagePages, true},
                                           Damage{"TwoFlippedBytes", &FlipTwoBytes, true},
                                           Damage{"KeysOutOfOrder", &KeysOutOfOrder, true},
                                           Damage{"NullKind", &NullKind, true},
                                           Damage{"ZeroBytes", &ZeroBytes, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, AMissingStoreThatHeldProgressIsToldAndAnEmptiedOneByTheGameIsNot) {
    FillStore(db_);
    // Only the main file goes; its neighbours stay in the folder.
    fs::remove(db_);
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_NE(PlayerPrefs::TakeNotice().find("missing"), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

    // Emptied by the game itself (a reset): a new game, nothing to tell.
    PlayerPrefs::SetInt("coins", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Close flushes this, so the file is left without any rows.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
    PlayerPrefs::Close();
    // Missing again, but it held nothing when it was last closed, so there is no loss to report.
    fs::remove(db_);
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
}

// Faults that take the store's file away while it is open.
struct Vanishing {
    const char* name;
    // Receives both paths, because one fault removes the whole folder and the others touch only
    // the store's files.
    void (*apply)(const fs::path& folder, const fs::path& db);
    bool keptAside;  // a file found in the store's place is kept as "settings.db.replaced-…"
};

const Vanishing kVanishings[] = {
    {"FolderRemoved", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }, false},
    {"FileDeleted",
     [](const fs::path&, const fs::path& db) {
         // Linux lets an open file be deleted, and writes through the old handle still succeed,
         // though nothing reaches the path any more.
         for (const char* end : {"", "-wal", "-shm"}) fs::remove(db.string() + end);
     },
     false},
    {"FileReplaced",
     [](const fs::path&, const fs::path& db) {
         for (const char* end : {"", "-wal", "-shm"}) fs::remove(db.string() + end);
         std::ofstream(db, std::ios::binary) << "a file of somebody else's";
     },
     true},
};

TEST_F(PlayerPrefsTest, AStoreWhoseFileVanishesWritesEverythingAfreshAndTellsOnce) {
    for (const Vanishing& v : kVanishings) {
        SCOPED_TRACE(v.name);
        // Each case has its own folder, which does not exist yet; Open has to create it.
        const fs::path folder = dir_ / v.name;
        const fs::path db = folder / "settings.db";
        ASSERT_TRUE(PlayerPrefs::Open(db.string()));
        PlayerPrefs::SetString("name", "kept");
        PlayerPrefs::SetInt("coins", 5);
        ASSERT_TRUE(PlayerPrefs::Save());

        v.apply(folder, db);
        const int errors = Log::Count(LogLevel::Error);
        PlayerPrefs::SetInt("coins", 6);
        // Must notice the fault and start a new file before it may report success.
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_GT(Log::Count(LogLevel::Error), errors);
        // Opens the path anew, so a value written only to the deleted file would not be found.
        EXPECT_EQ(StoredText(db, "coins"), "6");
        EXPECT_EQ(StoredText(db, "name"), "kept");  // unchanged since the fault, written again
        EXPECT_TRUE(fs::exists(folder / "settings.db.marker"));
        EXPECT_NE(PlayerPrefs::TakeNotice(), "");
        EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(folder))
            aside |= entry.path().filename().string().rfind("settings.db.replaced-", 0) == 0;
        EXPECT_EQ(aside, v.keptAside);

        PlayerPrefs::SetInt("coins", 7);  // the fresh store is the one written from now on
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(StoredText(db, "coins"), "7");
        EXPECT_EQ(PlayerPrefs::TakeNotice(), "");
        // Ends this case's store before the next one opens its own.
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeAgainShowsTheProblemUntilItCan) {
    const fs::path folder = dir_ / "data";
    const fs::path db = folder / "settings.db";
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("coins", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::remove_all(folder);
    // A plain file with the folder's name prevents the folder from being created again.
    std::ofstream(folder) << "a file where the folder was";

    PlayerPrefs::SetInt("coins", 6);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_NE(PlayerPrefs::SaveProblem(), "");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 6);

    fs::remove(folder);
    // Each Save tries again, so removing the obstacle is enough; neither a reopen nor another Set
    // is needed.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");
    EXPECT_EQ(StoredText(db, "coins"), "6");
    EXPECT_NE(PlayerPrefs::TakeNotice(), "");
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedIsLeftAlone) {
    // Not a sign of damage: nothing may be moved or replaced, and the game still runs.
    fs::create_directory(db_);
    // SQLite cannot open a directory as a database, which says nothing about the state of any
    // stored data.
    EXPECT_FALSE(PlayerPrefs::Open(db_.string()));
    EXPECT_TRUE(fs::is_directory(db_));
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
    EXPECT_NE(PlayerPrefs::SaveProblem(), "");
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    PlayerPrefs::Close();
    // Closing with an unsaved change must not replace the directory either.
    EXPECT_TRUE(fs::is_directory(db_));
}

TEST_F(PlayerPrefsTest, ATableWithoutItsKeyIsRebuiltAndGainsNoDuplicates) {
    sqlite3* conn = nullptr;
    sqlite3_open(db_.c_str(), &conn);
    // Without a primary key the table can hold "coins" twice and a row whose key is NULL. The
    // kinds used here are 0 for integers and 2 for text.
    sqlite3_exec(conn,
                 "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
                 "INSERT INTO prefs VALUES('coins', 0, 10), ('name', 2, 'a'), ('coins', 0, 20), (NULL, 0, 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(conn);

    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    // Of the two rows for one key, the later one wins: 20, not 10.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "a");
    // Repeated saves would add a row each time if the table still had no key.
    for (int i = 0; i < 3; ++i) {
        PlayerPrefs::SetInt("coins", 30 + i);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    PlayerPrefs::Close();
    EXPECT_EQ(Pragma(db_, "SELECT COUNT(*) FROM prefs WHERE key = 'coins'"), "1");
    // "coins" and "name" remain; the row with the NULL key is dropped.
    EXPECT_EQ(Pragma(db_, "SELECT COUNT(*) FROM prefs"), "2");
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 32);
    // A table that lacks its key is rebuilt without being treated as damage, so no copy is set
    // aside.
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
}

TEST_F(PlayerPrefsTest, UnreadableRowsAreSkippedNotFatal) {
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    PlayerPrefs::SetInt("good", 4);
    // Flushes "good" and releases the file before the rows below are added directly.
    PlayerPrefs::Close();
    sqlite3* conn = nullptr;
    sqlite3_open(db_.c_str(), &conn);
    // One kind that does not exist, and values that do not fit their kind: text as an integer,
    // 9999999999 above the int limit 2147483647, and 1e300 beyond the range of a float.
    sqlite3_exec(conn,
                 "INSERT INTO prefs VALUES('bad kind', 9, 1), ('int as text', 0, 'x'),"
                 "('too big', 0, 9999999999), ('float overflow', 1, 1e300)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(conn);

    const int warnings = Log::Count(LogLevel::Warning);
    ASSERT_TRUE(PlayerPrefs::Open(db_.string()));
    EXPECT_GT(Log::Count(LogLevel::Warning), warnings);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad kind"));
    EXPECT_FALSE(PlayerPrefs::HasKey("too big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("float overflow"));
    // Bad rows cost only themselves; the store around them stays in use and is not set aside.
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
}

}  // namespace
}  // namespace engine
