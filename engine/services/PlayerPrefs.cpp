#include "engine/services/PlayerPrefs.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/Printable.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
// Stored kind numbers: part of the file format, never renumber.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

using Values = std::map<std::string, Value, std::less<>>;

// Which file a path names: a folder removed and made again, or a file put in place of ours, has
// another identity than the file the connection holds open.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, true};
}

// Beside the store while it holds rows: a store found empty or missing next to it was lost, not new.
std::string MarkerPath(const std::string& dbPath) {
    return dbPath + ".marker";
}

struct Store {
    std::mutex mutex;
    Values values;
    std::set<std::string, std::less<>> dirty;  // keys changed (set or deleted) since the last flush
    bool deleteAllPending = false;
    bool rewriteAll = false;  // after a rebuild: write every value at the next flush
    uint64_t generation = 0;  // bumped when the values are replaced wholesale

    sqlite3* db = nullptr;
    std::string path;
    FileId openedId;  // the file db was opened on
    std::chrono::steady_clock::time_point lastIdentityCheck{};
    bool markerWritten = false;
    Statement upsert, remove, removeAll, begin, commit, rollback;

    // While the store cannot be written: the file we mean to write, and why not (player wording).
    std::string wantedPath;
    std::string problem;
    // Retries may write into wantedPath: its values were loaded, or there was no file. A store we
    // could not read at all is never written over with this run's fresh values.
    bool retryAllowed = false;
    int failedFlushes = 0;
    std::chrono::steady_clock::time_point lastAttempt{};
    std::string notice;        // one-time news for the player
    std::string noticeOnSave;  // news that holds once the next flush succeeds
};

Store& S() {
    static Store store;
    return store;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The reason a store cannot be written, as a player would understand it.
std::string Describe(int rc, int sysErrno) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return "the disk is full";
    if (primary == SQLITE_READONLY || sysErrno == EROFS) return "the save folder is read-only";
    if (primary == SQLITE_PERM || primary == SQLITE_AUTH || sysErrno == EACCES || sysErrno == EPERM)
        return "the save folder may not be written";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the save file";
    if (primary == SQLITE_CANTOPEN) return "the save file cannot be opened";
    if (primary == SQLITE_IOERR) return "the disk reported an error";
    if (primary == SQLITE_NOMEM) return "the computer is out of memory";
    if (IsCorruption(rc)) return "the save file is damaged";
    return sqlite3_errstr(rc);
}

void CloseDb(Store& s) {
    s.upsert.Finalize();
    s.remove.Finalize();
    s.removeAll.Finalize();
    s.begin.Finalize();
    s.commit.Finalize();
    s.rollback.Finalize();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

std::string DbError(sqlite3* db, int rc) {
    const std::string general = sqlite3_errstr(rc);
    const std::string specific = db ? sqlite3_errmsg(db) : "";
    return specific.empty() || specific == general || specific == "not an error"
               ? general
               : Cat(general, " (", specific, ")");
}

// Runs a statement that returns one text row (PRAGMAs); rc in *rcOut.
std::string QueryText(sqlite3* db, const char* sql, int* rcOut) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(stmt, 0))
                result = reinterpret_cast<const char*>(text);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    *rcOut = rc;
    return result;
}

// Reads one row of (key, kind, value) into `out`; false for a row no reader can use. With
// `keepFirst`, a key already present is left alone.
bool ReadRow(sqlite3_stmt* st, Values& out, bool keepFirst) {
    const auto* keyText = static_cast<const char*>(sqlite3_column_blob(st, 0));
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) return false;
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    if (keepFirst && out.find(key) != out.end()) return true;
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
    const int kind = sqlite3_column_int(st, 1);
    const int type = sqlite3_column_type(st, 2);
    if (kind == kInt && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out[std::move(key)] = static_cast<int>(v);
    } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL.
        const double v =
            type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(st, 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out[std::move(key)] = static_cast<float>(v);
    } else if (kind == kText && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 2));
        out[std::move(key)] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
    } else {
        return false;
    }
    return true;
}

// The shape of the prefs table: absent, keyed by `key` as written today, or an older or
// hand-made table without that primary key (which would gain a duplicate row per flush).
enum class Shape { Absent, Keyed, Unkeyed, Error };

Shape TableShape(sqlite3* db, int* rcOut) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT COUNT(*), COALESCE(SUM(pk > 0), 0), COALESCE(SUM(name = 'key' AND pk = 1), 0) "
            "FROM pragma_table_info('prefs')",
        -1, &st, nullptr);
    Shape shape = Shape::Error;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_int(st, 0) == 0)
            shape = Shape::Absent;
        else
            shape = sqlite3_column_int(st, 1) == 1 && sqlite3_column_int(st, 2) == 1 ? Shape::Keyed : Shape::Unkeyed;
    }
    sqlite3_finalize(st);
    *rcOut = rc;
    return shape;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Rebuilds a table without its primary key in one transaction; the latest row of a key wins.
int RekeyTable(sqlite3* db) {
    const char* sql =
        "BEGIN IMMEDIATE;"
        "DROP TABLE IF EXISTS prefs_rekeyed;"
        "CREATE TABLE prefs_rekeyed("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT OR REPLACE INTO prefs_rekeyed(key, kind, value) "
        "SELECT key, kind, value FROM prefs WHERE key IS NOT NULL AND kind IS NOT NULL ORDER BY rowid;"
        "DROP TABLE prefs;"
        "ALTER TABLE prefs_rekeyed RENAME TO prefs;"
        "COMMIT;";
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Opens a store for reading without writing anything beside it (a read-only folder or a full
// disk refuses the "-shm" index a plain reader would create). A store with a WAL is read from a
// private copy of both files, so the newest commits count; one without is opened immutable.
// `copyDir` receives the folder of the copy, for the caller to remove after closing.
int OpenReading(const std::string& path, sqlite3** db, std::string* copyDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string wal = path + "-wal";
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0 && !ec) {
        std::string pattern = (fs::temp_directory_path(ec) / "zc-prefs-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) {
            *copyDir = pattern;
            const fs::path copy = fs::path(pattern) / "settings.db";
            fs::copy_file(path, copy, ec);
            if (!ec) fs::copy_file(wal, copy.string() + "-wal", ec);
            if (!ec) return sqlite3_open_v2(copy.c_str(), db, SQLITE_OPEN_READWRITE, nullptr);
            Log::Warning(Cat("PlayerPrefs: cannot copy ", path, " to read its WAL (", ec.message(),
                             "); reading the main file alone"));
        }
    }
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%') uri += "%25";
        else if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else uri += c;
    }
    uri += "?mode=ro&immutable=1";
    return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

void RemoveCopy(const std::string& copyDir) {
    std::error_code ec;
    if (!copyDir.empty()) std::filesystem::remove_all(copyDir, ec);
}

struct OpenResult {
    int rc = SQLITE_OK;
    int sysErrno = 0;
    std::string error;
};

enum class Mode { ReadWrite, ReadOnly };

// Opens the file, checks it and loads every row into `loaded`. Leaves s.db open only on success
// in ReadWrite mode; ReadOnly (a file that cannot be written) always closes it again.
OpenResult OpenAndLoad(Store& s, const std::string& path, Values& loaded, Mode mode) {
    OpenResult r;
    auto fail = [&](int rc, std::string what) {
        r.rc = rc;
        r.sysErrno = s.db ? sqlite3_system_errno(s.db) : 0;
        r.error = Printable(Cat(what, ": ", DbError(s.db, rc)));
        CloseDb(s);
        return r;
    };
    const bool readOnly = mode == Mode::ReadOnly;
    std::string copyDir;
    struct Cleanup {
        std::string& dir;
        ~Cleanup() { RemoveCopy(dir); }
    } cleanup{copyDir};
    int rc = readOnly ? OpenReading(path, &s.db, &copyDir)
                      : sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);

    if (!readOnly) {
        // SQLite quietly falls back to reading when the file cannot be written.
        if (sqlite3_db_readonly(s.db, "main") == 1) return fail(SQLITE_READONLY, "open");
        const std::string mode = QueryText(s.db, "PRAGMA journal_mode=WAL", &rc);
        if (rc != SQLITE_OK) return fail(rc, "journal mode");
        // Some file systems cannot share memory for WAL; the rollback journal is crash-safe too.
        if (mode != "wal") Log::Warning(Cat("PlayerPrefs: ", path, " uses journal mode '", mode, "', not wal"));
        // FULL: a commit is on disk when Save returns, also across a power cut (NORMAL would only
        // survive a process crash). The cost is one fsync per flush.
        if ((rc = sqlite3_exec(s.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(rc, "synchronous");
        }
    }
    // Not quick_check: it skips the key order of a table without rowid ("row not in PRIMARY KEY
    // order"), and a store of a few thousand rows is checked whole in about a millisecond.
    const std::string check = QueryText(s.db, "PRAGMA integrity_check", &rc);
    if (rc != SQLITE_OK) return fail(rc, "integrity_check");
    if (check != "ok") {
        std::string oneLine = check;
        for (std::size_t at; (at = oneLine.find('\n')) != std::string::npos;) oneLine.replace(at, 1, "; ");
        return fail(SQLITE_CORRUPT, "integrity_check says '" + oneLine + "'");
    }
    Shape shape = TableShape(s.db, &rc);
    if (rc != SQLITE_OK) return fail(rc, "table info");
    if (!readOnly && shape == Shape::Unkeyed) {
        if ((rc = RekeyTable(s.db)) != SQLITE_OK) return fail(rc, "rebuilding the table without its key");
        Log::Warning(Cat("PlayerPrefs: ", path, " had a table without its key; rebuilt, the latest row of each key kept"));
        shape = Shape::Keyed;
    }
    if (!readOnly && shape == Shape::Absent) {
        if ((rc = sqlite3_exec(s.db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "create table");
        shape = Shape::Keyed;
    }

    if (shape != Shape::Absent) {
        Statement select;
        // Without the key the latest row of a key is the one to keep.
        const char* sql = shape == Shape::Unkeyed ? "SELECT key, kind, value FROM prefs ORDER BY rowid"
                                                  : "SELECT key, kind, value FROM prefs";
        if ((rc = select.Prepare(s.db, sql)) != SQLITE_OK) return fail(rc, "select");
        int skipped = 0;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (!ReadRow(select.get(), loaded, false)) ++skipped;
        }
        if (rc != SQLITE_DONE) return fail(rc, "load");
        select.Finalize();
        if (skipped > 0) Log::Warning(Cat("PlayerPrefs: skipped ", skipped, " unreadable rows in ", path));
    }
    if (readOnly) {
        CloseDb(s);
        return r;
    }

    struct {
        Statement* stmt;
        const char* sql;
    } const statements[] = {
        {&s.upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
    };
    for (const auto& entry : statements) {
        if ((rc = entry.stmt->Prepare(s.db, entry.sql)) != SQLITE_OK) return fail(rc, "prepare");
    }
    s.path = path;
    s.openedId = IdOf(path);
    s.lastIdentityCheck = std::chrono::steady_clock::now();
    return r;
}

// Every row of a damaged store that can still be read: a scan from the front until the damage,
// then one from the back, so rows on both sides of a bad page survive.
Values SalvageRows(const std::string& path) {
    Values rows;
    sqlite3* db = nullptr;
    std::string copyDir;
    if (OpenReading(path, &db, &copyDir) != SQLITE_OK) {
        sqlite3_close_v2(db);
        RemoveCopy(copyDir);
        return rows;
    }
    int rc = SQLITE_OK;
    const Shape shape = TableShape(db, &rc);
    if (rc == SQLITE_OK && shape != Shape::Absent) {
        const bool keyed = shape == Shape::Keyed;
        const char* forward = keyed ? "SELECT key, kind, value FROM prefs ORDER BY key"
                                    : "SELECT key, kind, value FROM prefs ORDER BY rowid";
        const char* backward = keyed ? "SELECT key, kind, value FROM prefs ORDER BY key DESC"
                                     : "SELECT key, kind, value FROM prefs ORDER BY rowid DESC";
        for (const char* sql : {forward, backward}) {
            Statement select;
            if (select.Prepare(db, sql) != SQLITE_OK) continue;
            while (sqlite3_step(select.get()) == SQLITE_ROW) ReadRow(select.get(), rows, sql == backward);
        }
    }
    sqlite3_close_v2(db);
    RemoveCopy(copyDir);
    return rows;
}

std::string Timestamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Moves the store and its WAL aside (the WAL keeps the name SQLite expects next to the copy, so
// the copy opens with it); the shared-memory index is rebuilt by SQLite and can go. Returns the
// new name, empty when the move failed.
std::string MoveAside(const std::string& path, const char* tag = "corrupt") {
    namespace fs = std::filesystem;
    const std::string stem = Cat(path, ".", tag, "-");
    std::string aside = stem + Timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        aside = stem + Timestamp() + "-" + std::to_string(n);
    }
    if (fs::exists(path, ec) || fs::is_symlink(path, ec)) {
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error(Cat("PlayerPrefs: cannot move ", path, " aside: ", ec.message()));
            return {};
        }
    }
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
        if (ec) {
            Log::Error(Cat("PlayerPrefs: cannot move ", path, "-wal aside: ", ec.message()));
            return {};
        }
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

int StepReset(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int WriteValue(Store& s, std::string_view key, const Value* value) {
    sqlite3_stmt* stmt = value ? s.upsert.get() : s.remove.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            const auto& text = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, kText);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return StepReset(stmt);
}

// One transaction with every pending change. Returns an SQLite code.
int Commit(Store& s) {
    int rc = StepReset(s.begin.get());
    if (rc != SQLITE_OK) return rc;
    if (s.deleteAllPending || s.rewriteAll) rc = StepReset(s.removeAll.get());
    if (s.rewriteAll) {
        for (auto it = s.values.begin(); rc == SQLITE_OK && it != s.values.end(); ++it) {
            rc = WriteValue(s, it->first, &it->second);
        }
    } else {
        for (auto it = s.dirty.begin(); rc == SQLITE_OK && it != s.dirty.end(); ++it) {
            const auto found = s.values.find(*it);
            rc = WriteValue(s, *it, found == s.values.end() ? nullptr : &found->second);
        }
    }
    if (rc == SQLITE_OK) rc = StepReset(s.commit.get());
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(s.db)) StepReset(s.rollback.get());
    return rc;
}

// The store cannot be written now: keep what we have in memory and say why.
void SetUnwritable(Store& s, const std::string& path, const std::string& problem, bool retryAllowed) {
    CloseDb(s);
    s.path.clear();
    s.wantedPath = path;
    s.retryAllowed = retryAllowed;
    if (s.problem != problem) Log::Error(Cat("PlayerPrefs: progress cannot be saved to ", path, ": ", problem));
    s.problem = problem;
    s.lastAttempt = std::chrono::steady_clock::now();
}

bool SaveLocked(Store& s);

// After a flush: the marker is there exactly while the store holds rows.
void KeepMarker(Store& s) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string marker = MarkerPath(s.path);
    if (s.values.empty()) {
        if (s.markerWritten || fs::exists(marker, ec)) {
            fs::remove(marker, ec);
            if (ec) Log::Warning(Cat("PlayerPrefs: cannot remove ", marker, ": ", ec.message()));
        }
        s.markerWritten = false;
        return;
    }
    if (s.markerWritten) return;
    if (!fs::exists(marker, ec)) {
        std::FILE* f = std::fopen(marker.c_str(), "w");
        const bool written = f && std::fputs("The save file beside this one holds progress.\n", f) >= 0;
        if (f && std::fclose(f) != 0) Log::Warning(Cat("PlayerPrefs: cannot write ", marker));
        if (!written) {
            Log::Warning(Cat("PlayerPrefs: cannot write ", marker, ": ", std::strerror(errno),
                             "; a store lost later may pass for a new one"));
            return;
        }
    }
    s.markerWritten = true;
}

// The file at the store's path is not the one the connection writes to (the folder was removed
// or the file deleted or replaced): the folder is made again, a file found in our place is kept
// aside, and everything in memory goes into a fresh store. False with the problem set when that
// cannot be done; the retries then keep writing everything.
bool RecoverVanished(Store& s) {
    namespace fs = std::filesystem;
    const std::string path = s.path;
    std::error_code ec;
    const bool replaced = fs::exists(path, ec);
    Log::Error(
        Cat("PlayerPrefs: ", path,
            replaced ? " was replaced by another file" : " has gone (the file or its folder was removed)",
            " while the game ran; everything held in memory is written to a fresh store"));
    CloseDb(s);
    s.rewriteAll = true;
    s.markerWritten = false;
    s.noticeOnSave =
        "The save folder was removed or replaced while the game ran; it was made again and your "
        "progress saved.";
    if (replaced) {
        const std::string aside = MoveAside(path, "replaced");
        if (aside.empty()) {
            SetUnwritable(s, path, "another file took the place of the save file", false);
            return false;
        }
        Log::Error(Cat("PlayerPrefs: the file found in place of the store is kept as ", aside));
    }
    const auto parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error(
            Cat("PlayerPrefs: cannot make the save folder ", parent.string(), " again: ", ec.message()));
        SetUnwritable(s, path, "the save folder was removed and cannot be made again", true);
        return false;
    }
    Values ignored;
    const OpenResult fresh = OpenAndLoad(s, path, ignored, Mode::ReadWrite);
    if (fresh.rc != SQLITE_OK) {
        Log::Error(Cat("PlayerPrefs: cannot create ", path, " again: ", fresh.error));
        SetUnwritable(s, path, Describe(fresh.rc, fresh.sysErrno), true);
        return false;
    }
    return true;
}

bool StillOurs(const Store& s) {
    if (!s.openedId.known) return true;  // nothing to compare with
    return IdOf(s.path) == s.openedId;
}

// A damaged store: its readable rows go into a fresh one, the damaged file is kept beside it.
bool Salvage(Store& s, const std::string& path, const OpenResult& damage) {
    Values rows = SalvageRows(path);
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        s.values = std::move(rows);
        SetUnwritable(s, path, "the save file is damaged and cannot be replaced", false);
        return false;
    }
    Log::Error(Cat("PlayerPrefs: ", path, " is damaged (", damage.error, "); ", rows.size(),
                   " readable entries carried into a fresh store, the damaged file kept as ", aside));
    s.notice = rows.empty()
                   ? "Your saved progress was damaged and could not be recovered; the game starts afresh."
                   : Cat("Your saved progress was damaged; ", rows.size(),
                         " saved entries were recovered. Anything else starts afresh.");
    s.values = std::move(rows);
    s.rewriteAll = true;
    Values ignored;
    const OpenResult fresh = OpenAndLoad(s, path, ignored, Mode::ReadWrite);
    if (fresh.rc != SQLITE_OK) {
        Log::Error(Cat("PlayerPrefs: cannot create ", path, ": ", fresh.error));
        SetUnwritable(s, path, Describe(fresh.rc, fresh.sysErrno), true);
        return false;
    }
    s.wantedPath = path;
    return SaveLocked(s);
}

// The store opened empty, but the marker says it held progress: it was emptied or deleted behind
// the game's back. That counts as damage: the empty file is kept aside and the player told.
bool TakeLostStore(Store& s, const std::string& path, bool existed) {
    Log::Error(Cat("PlayerPrefs: ", path, existed ? " is empty" : " is missing", " though it held progress (",
                   MarkerPath(path), " says so); the game starts afresh"));
    CloseDb(s);
    if (existed) {
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            SetUnwritable(s, path, "the save file is damaged and cannot be replaced", false);
            return false;
        }
        Log::Error(Cat("PlayerPrefs: the empty store is kept as ", aside));
    }
    s.values.clear();
    Values ignored;
    const OpenResult fresh = OpenAndLoad(s, path, ignored, Mode::ReadWrite);
    if (fresh.rc != SQLITE_OK) {
        Log::Error(Cat("PlayerPrefs: cannot create ", path, ": ", fresh.error));
        SetUnwritable(s, path, Describe(fresh.rc, fresh.sysErrno), true);
        return false;
    }
    s.wantedPath = path;
    KeepMarker(s);  // removes it: the fresh store is empty
    s.notice = existed
                   ? "Your saved progress was found empty and could not be recovered; the game starts afresh."
                   : "Your saved progress is missing and could not be recovered; the game starts afresh.";
    return true;
}

bool OpenLocked(Store& s, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    const bool existed = fs::exists(path, ec) || fs::is_symlink(path, ec);

    // Kept aside as found: opening would make the empty file a database.
    if (existed && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec &&
        fs::exists(MarkerPath(path), ec)) {
        return TakeLostStore(s, path, true);
    }
    Values loaded;
    const OpenResult r = OpenAndLoad(s, path, loaded, Mode::ReadWrite);
    if (r.rc == SQLITE_OK) {
        if (loaded.empty() && fs::exists(MarkerPath(path), ec)) return TakeLostStore(s, path, existed);
        s.values = std::move(loaded);
        s.wantedPath = path;
        KeepMarker(s);  // a store from before the marker gets one
        return true;
    }
    if (IsCorruption(r.rc)) return Salvage(s, path, r);

    // Full, read-only, cannot open, I/O error, locked: nothing says the file is bad. Leave it as
    // it is and read what it holds.
    Log::Error(Cat("PlayerPrefs: cannot open ", path, " for writing (", r.error, "); the file is left untouched"));
    bool readable = false;
    loaded.clear();
    if (existed) {
        const OpenResult ro = OpenAndLoad(s, path, loaded, Mode::ReadOnly);
        if (ro.rc == SQLITE_OK) {
            readable = true;
            Log::Info(Cat("PlayerPrefs: read ", loaded.size(), " stored values from ", path, " without writing"));
        } else if (IsCorruption(ro.rc)) {
            loaded = SalvageRows(path);
            Log::Error(Cat("PlayerPrefs: ", path, " is damaged as well (", ro.error, "); ", loaded.size(),
                           " readable entries kept in memory"));
        } else {
            Log::Error(Cat("PlayerPrefs: cannot read ", path, " either (", ro.error, ")"));
        }
    }
    s.values = std::move(loaded);
    SetUnwritable(s, path, Describe(r.rc, r.sysErrno), readable || !existed);
    return false;
}

// Opens the wanted store again after a failure; the in-memory values stay the truth.
bool Reopen(Store& s) {
    std::error_code ec;
    const auto parent = std::filesystem::path(s.wantedPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    Values onDisk;
    const OpenResult r = OpenAndLoad(s, s.wantedPath, onDisk, Mode::ReadWrite);
    if (r.rc == SQLITE_OK) return true;
    if (IsCorruption(r.rc)) {
        const std::string path = s.wantedPath;
        if (!MoveAside(path).empty()) {
            Log::Error(Cat("PlayerPrefs: ", path, " went bad while it could not be written (", r.error,
                           "); kept aside, the values in memory are written afresh"));
            Values ignored;
            if (OpenAndLoad(s, path, ignored, Mode::ReadWrite).rc == SQLITE_OK) {
                s.rewriteAll = true;
                return true;
            }
        }
    }
    SetUnwritable(s, s.wantedPath, Describe(r.rc, r.sysErrno), true);
    return false;
}

bool Pending(const Store& s) {
    return !s.dirty.empty() || s.deleteAllPending || s.rewriteAll;
}

bool SaveLocked(Store& s) {
    if (!s.db && s.wantedPath.empty()) {
        // Memory-only: nothing to write to.
        s.dirty.clear();
        s.deleteAllPending = false;
        s.rewriteAll = false;
        return true;
    }
    if (!Pending(s) && s.problem.empty()) return true;
    s.lastAttempt = std::chrono::steady_clock::now();
    if (!s.db) {
        if (!s.retryAllowed || !Reopen(s)) {
            ++s.failedFlushes;
            return false;
        }
    }
    s.lastIdentityCheck = s.lastAttempt;
    if (!StillOurs(s) && !RecoverVanished(s)) {
        ++s.failedFlushes;
        return false;
    }
    int rc = Commit(s);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
        const std::string path = s.path;
        Log::Error(Cat("PlayerPrefs: flush found ", path, " corrupt: ", DbError(s.db, rc)));
        CloseDb(s);
        Values ignored;
        const std::string aside = MoveAside(path);
        if (!aside.empty() && OpenAndLoad(s, path, ignored, Mode::ReadWrite).rc == SQLITE_OK) {
            Log::Error(Cat("PlayerPrefs: the damaged file is kept as ", aside, "; every value is written afresh"));
            s.rewriteAll = true;
            rc = Commit(s);
        } else {
            SetUnwritable(s, path, "the save file is damaged and cannot be replaced", false);
            ++s.failedFlushes;
            return false;
        }
    }
    if (rc != SQLITE_OK) {
        const std::string problem = Describe(rc, sqlite3_system_errno(s.db));
        if (s.problem != problem)
            Log::Error(Cat("PlayerPrefs: flush failed, changes kept for the next one: ", DbError(s.db, rc)));
        s.problem = problem;
        ++s.failedFlushes;
        return false;
    }
    if (!s.problem.empty() || s.failedFlushes > 0) {
        Log::Info(Cat("PlayerPrefs: saving works again after ", s.failedFlushes, " failed attempts"));
    }
    s.problem.clear();
    s.failedFlushes = 0;
    s.dirty.clear();
    s.deleteAllPending = false;
    s.rewriteAll = false;
    if (!s.noticeOnSave.empty()) s.notice = std::exchange(s.noticeOnSave, {});
    KeepMarker(s);
    DataDir::Sync();
    return true;
}

template <class T>
void SetValue(std::string_view key, T value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value(std::move(value)));
    } else {
        it->second = Value(std::move(value));
    }
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

template <class T>
const T* Find(Store& s, std::string_view key) {
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void ResetFile(Store& s) {
    s.path.clear();
    s.openedId = {};
    s.markerWritten = false;
    s.noticeOnSave.clear();
    s.wantedPath.clear();
    s.problem.clear();
    s.retryAllowed = false;
    s.failedFlushes = 0;
    s.dirty.clear();
    s.deleteAllPending = false;
    s.rewriteAll = false;
}

bool PlayerPrefs::Open(const std::string& dbPath) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.db || !s.wantedPath.empty()) {
        SaveLocked(s);
        CloseDb(s);
    } else if (!s.dirty.empty() || s.deleteAllPending) {
        Log::Warning("PlayerPrefs: changes made before Open are replaced by the stored settings");
    }
    ResetFile(s);
    s.values.clear();
    s.notice.clear();
    ++s.generation;
    return OpenLocked(s, dbPath);
}

bool PlayerPrefs::OpenForReading(const std::string& dbPath, std::string* error) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.db || !s.wantedPath.empty()) {
        SaveLocked(s);
        CloseDb(s);
    }
    ResetFile(s);
    s.values.clear();
    s.notice.clear();
    ++s.generation;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dbPath, ec)) {
        *error = Cat("there is no saved progress at ", dbPath);
        return false;
    }
    Values loaded;
    const OpenResult r = OpenAndLoad(s, dbPath, loaded, Mode::ReadOnly);
    if (r.rc != SQLITE_OK) {
        *error = Cat(dbPath, " cannot be read: ", r.error);
        return false;
    }
    s.values = std::move(loaded);
    return true;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db && s.wantedPath.empty()) return;
    if (!SaveLocked(s) && Pending(s)) {
        Log::Error(Cat("PlayerPrefs: closing with ", s.dirty.size(), " changes that could not be saved (",
                       s.problem, ")"));
    }
    CloseDb(s);
    ResetFile(s);
}

bool PlayerPrefs::IsOpen() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

std::string PlayerPrefs::Path() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    SetValue(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const int* v = Find<int>(s, key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const float* v = Find<float>(s, key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const std::string* v = Find<std::string>(s, key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    s.deleteAllPending = true;
    ++s.generation;
}

std::vector<std::string> PlayerPrefs::KeysWithPrefix(std::string_view prefix) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> keys;
    for (auto it = s.values.lower_bound(prefix); it != s.values.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

uint64_t PlayerPrefs::Generation() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

void PlayerPrefs::RetryIfFailing() {
    // Often enough that space freed on the disk is used soon; rarely enough to cost nothing.
    constexpr auto kInterval = std::chrono::duration<double>(kRetrySeconds);
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const auto now = std::chrono::steady_clock::now();
    if (s.problem.empty()) {
        // A removed or replaced folder is noticed even while nothing changes.
        if (!s.db || now - s.lastIdentityCheck < kInterval) return;
        s.lastIdentityCheck = now;
        if (StillOurs(s)) return;
        s.rewriteAll = true;
        SaveLocked(s);
        return;
    }
    if (now - s.lastAttempt < kInterval) return;
    SaveLocked(s);
}

std::string PlayerPrefs::SaveProblem() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.problem;
}

std::string PlayerPrefs::TakeNotice() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.notice, {});
}

}  // namespace engine
