#include "engine/services/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "engine/core/Log.h"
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

struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed (set or deleted) since the last flush
    bool deleteAllPending = false;
    bool rewriteAll = false;  // after a rebuild: write every value at the next flush

    sqlite3* db = nullptr;
    std::string path;
    Statement upsert, remove, removeAll, begin, commit, rollback;
};

Store& S() {
    static Store store;
    return store;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Locked or out of memory says nothing about the file: never move it aside for these.
bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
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

struct OpenResult {
    int rc = SQLITE_OK;
    std::string error;
};

// Opens the file, checks it and loads every row into `loaded`. Leaves s.db open only on success.
OpenResult OpenAndLoad(Store& s, const std::string& path, std::map<std::string, Value, std::less<>>& loaded) {
    OpenResult r;
    auto fail = [&](int rc, std::string what) {
        r.rc = rc;
        r.error = Printable(Cat(what, ": ", DbError(s.db, rc)));
        CloseDb(s);
        return r;
    };
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);

    const std::string mode = QueryText(s.db, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    // Some file systems cannot share memory for WAL; the rollback journal is crash-safe too.
    if (mode != "wal") Log::Warning(Cat("PlayerPrefs: ", path, " uses journal mode '", mode, "', not wal"));
    // FULL: a commit is on disk when Save returns, also across a power cut (NORMAL would only
    // survive a process crash). The cost is one fsync per flush.
    if ((rc = sqlite3_exec(s.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc, "synchronous");
    }
    const std::string check = QueryText(s.db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail(rc, "quick_check");
    if (check != "ok") {
        std::string oneLine = check;
        for (std::size_t at; (at = oneLine.find('\n')) != std::string::npos;) oneLine.replace(at, 1, "; ");
        return fail(SQLITE_CORRUPT, "quick_check says '" + oneLine + "'");
    }
    rc = sqlite3_exec(s.db,
                      "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "create table");

    Statement select;
    if ((rc = select.Prepare(s.db, "SELECT key, kind, value FROM prefs")) != SQLITE_OK)
        return fail(rc, "select");
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = select.get();
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        if (kind == kInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            loaded[std::move(key)] = static_cast<int>(v);
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            const double v =
                type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(st, 2);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                ++skipped;
                continue;
            }
            loaded[std::move(key)] = static_cast<float>(v);
        } else if (kind == kText && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 2));
            loaded[std::move(key)] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) return fail(rc, "load");
    select.Finalize();
    if (skipped > 0) Log::Warning(Cat("PlayerPrefs: skipped ", skipped, " unreadable rows in ", path));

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
    return r;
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
// the copy opens with it); the shared-memory index is rebuilt by SQLite and can go.
bool MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string aside = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    if (fs::exists(path, ec) || fs::is_symlink(path, ec)) {
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error(Cat("PlayerPrefs: cannot move ", path, " aside: ", ec.message()));
            return false;
        }
    }
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
        if (ec) {
            Log::Error(Cat("PlayerPrefs: cannot move ", path, "-wal aside: ", ec.message()));
            return false;
        }
    }
    fs::remove(path + "-shm", ec);
    Log::Error(Cat("PlayerPrefs: the store was unreadable and is kept as ", aside, "; starting a fresh one"));
    return true;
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

bool OpenLocked(Store& s, const std::string& path) {
    std::map<std::string, Value, std::less<>> loaded;
    {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    OpenResult r = OpenAndLoad(s, path, loaded);
    if (r.rc != SQLITE_OK) {
        if (IsTransient(r.rc)) {
            Log::Error(
                Cat("PlayerPrefs: cannot open ", path, " (", r.error, "); keeping settings in memory only"));
            return false;
        }
        Log::Error(Cat("PlayerPrefs: cannot read ", path, ": ", r.error));
        if (!MoveAside(path)) {
            Log::Error("PlayerPrefs: keeping settings in memory only");
            return false;
        }
        loaded.clear();
        r = OpenAndLoad(s, path, loaded);
        if (r.rc != SQLITE_OK) {
            Log::Error(
                Cat("PlayerPrefs: cannot create ", path, ": ", r.error, "; keeping settings in memory only"));
            return false;
        }
    }
    s.values = std::move(loaded);
    return true;
}

bool SaveLocked(Store& s) {
    if (!s.db) {
        s.dirty.clear();
        s.deleteAllPending = false;
        s.rewriteAll = false;
        return true;
    }
    if (s.dirty.empty() && !s.deleteAllPending && !s.rewriteAll) return true;
    int rc = Commit(s);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
        const std::string path = s.path;
        Log::Error(Cat("PlayerPrefs: flush found ", path, " corrupt: ", DbError(s.db, rc)));
        CloseDb(s);
        std::map<std::string, Value, std::less<>> ignored;
        if (MoveAside(path) && OpenAndLoad(s, path, ignored).rc == SQLITE_OK) {
            s.rewriteAll = true;
            rc = Commit(s);
        } else {
            CloseDb(s);
            s.path.clear();
            Log::Error("PlayerPrefs: keeping settings in memory only");
            return false;
        }
    }
    if (rc != SQLITE_OK) {
        Log::Error(Cat("PlayerPrefs: flush failed, changes kept for the next one: ", DbError(s.db, rc)));
        return false;
    }
    s.dirty.clear();
    s.deleteAllPending = false;
    s.rewriteAll = false;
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

bool PlayerPrefs::Open(const std::string& dbPath) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.db) {
        SaveLocked(s);
        CloseDb(s);
    } else if (!s.dirty.empty() || s.deleteAllPending) {
        Log::Warning("PlayerPrefs: changes made before Open are replaced by the stored settings");
    }
    s.path.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleteAllPending = false;
    s.rewriteAll = false;
    return OpenLocked(s, dbPath);
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return;
    SaveLocked(s);
    CloseDb(s);
    s.path.clear();
    s.dirty.clear();
    s.deleteAllPending = false;
    s.rewriteAll = false;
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
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

}  // namespace engine
