#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <map>

#include "engine/core/Log.h"
#include "server/ConnectionPool.h"
#include "server/Security.h"

namespace server {
namespace {

using engine::Cat;
using engine::Log;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  pid INTEGER NOT NULL,
  did TEXT NOT NULL,
  code TEXT NOT NULL UNIQUE,
  name TEXT,
  token_hash TEXT,
  created_at INTEGER NOT NULL,
  save_time INTEGER NOT NULL DEFAULT 0,
  UNIQUE (pid, did));
CREATE TABLE IF NOT EXISTS invites (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  inviter INTEGER NOT NULL REFERENCES users(id),
  invitee INTEGER NOT NULL UNIQUE REFERENCES users(id),
  collected INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  collected_at INTEGER);
CREATE INDEX IF NOT EXISTS invites_by_inviter ON invites (inviter, id);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES users(id),
  pid INTEGER NOT NULL,
  type INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

constexpr const char* kRegister =
    "INSERT INTO users (pid, did, code, token_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (pid, did) DO UPDATE SET token_hash = excluded.token_hash "
    "RETURNING id, COALESCE(name, 'Player ' || id), code, save_time";
constexpr const char* kUsedCode = "SELECT EXISTS (SELECT 1 FROM invites WHERE invitee = ?1)";
constexpr const char* kTokenOf = "SELECT token_hash FROM users WHERE id = ?1 AND pid = ?2";
constexpr const char* kAddMail =
    "INSERT INTO mails (uid, pid, type, content, created_at) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kUseCode =
    "INSERT INTO invites (inviter, invitee, created_at) "
    "SELECT u.id, ?1, ?3 FROM users u WHERE u.code = ?2 AND u.pid = ?4 AND u.id <> ?1 "
    "ON CONFLICT (invitee) DO NOTHING";
constexpr const char* kCodeOwner = "SELECT id FROM users WHERE code = ?1 AND pid = ?2";
constexpr const char* kFriends =
    "SELECT i.id, COALESCE(u.name, 'Player ' || u.id), i.collected, "
    "(SELECT COUNT(*) FROM invites c WHERE c.inviter = ?1 AND c.collected = 1) "
    "FROM invites i JOIN users u ON u.id = i.invitee WHERE i.inviter = ?1 ORDER BY i.id LIMIT ?2";
constexpr const char* kCollectedCount = "SELECT COUNT(*) FROM invites WHERE inviter = ?1 AND collected = 1";
constexpr const char* kCollect =
    "UPDATE invites SET collected = 1, collected_at = ?3 WHERE id = ?1 AND inviter = ?2 AND collected = 0";
constexpr const char* kInvite = "SELECT collected FROM invites WHERE id = ?1 AND inviter = ?2";
constexpr const char* kMails = "SELECT uid, type, content FROM mails ORDER BY id DESC LIMIT ?1";

struct Connection {
    sqlite3* db = nullptr;
    std::map<const char*, sqlite3_stmt*> statements;  // keyed by the SQL constant above
    ~Connection() {
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
        if (db) sqlite3_close(db);
    }
};

// One prepared statement of a connection, reset and unbound when the step is over.
class Statement {
  public:
    Statement(Connection& c, const char* sql) : db_(c.db) {
        auto& cached = c.statements[sql];
        if (!cached && sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) != SQLITE_OK) {
            Log::Error(Cat("SqliteStorage: cannot prepare a statement: ", sqlite3_errmsg(c.db)));
            cached = nullptr;
        }
        s_ = cached;
    }
    ~Statement() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return s_ != nullptr; }
    Statement& Bind(int i, std::int64_t v) {
        if (s_) sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& Bind(int i, std::string_view v) {
        if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code (logged unless it is a constraint).
    int Step() {
        if (!s_) return SQLITE_ERROR;
        const int rc = sqlite3_step(s_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT) {
            Log::Error(Cat("SqliteStorage: ", sqlite3_errmsg(db_)));
        }
        return rc;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s_, column))) : std::string();
    }
    int Changes() const { return sqlite3_changes(db_); }

  private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

class SqliteStorage final : public Storage {
  public:
    bool Open(const std::string& path, int connections, std::string* error) {
        for (int i = 0; i < connections; ++i) {
            auto c = std::make_unique<Connection>();
            const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
            if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
                if (error) *error = Cat("cannot open ", path, ": ", c->db ? sqlite3_errmsg(c->db) : "out of memory");
                return false;
            }
            sqlite3_busy_timeout(c->db, 10'000);
            sqlite3_extended_result_codes(c->db, 1);
            // WAL: readers never wait for the writer; NORMAL sync is safe in WAL (a power cut may lose
            // the last commits, never corrupt the file).
            if (i == 0) {
                Statement mode(*c, "PRAGMA journal_mode = WAL");
                if (mode.Step() != SQLITE_ROW || mode.Text(0) != "wal") {
                    if (error) *error = "cannot switch " + path + " to WAL mode";
                    return false;
                }
            }
            if (!Exec(c->db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;", error)) return false;
            if (i == 0 && !Exec(c->db, "BEGIN IMMEDIATE", error)) return false;
            if (i == 0 && !(Exec(c->db, kSchema, error) && Exec(c->db, "COMMIT", error))) return false;
            pool_.Add(std::move(c));
        }
        return true;
    }

    const char* Kind() const override { return "sqlite"; }

    std::optional<User> RegisterDevice(int pid, std::string_view did, std::string_view tokenHash,
                                       const std::function<std::string()>& newCode) override {
        auto c = pool_.Borrow();
        for (int attempt = 0; attempt < kInviteCodeAttempts; ++attempt) {
            Statement s(*c, kRegister);
            s.Bind(1, pid).Bind(2, did).Bind(3, newCode()).Bind(4, tokenHash).Bind(5, UnixNow());
            const int rc = s.Step();
            if (rc == SQLITE_CONSTRAINT_UNIQUE) continue;  // the new code is taken: another draw
            if (rc != SQLITE_ROW) return std::nullopt;
            User user{s.Int(0), s.Text(1), s.Text(2), false, s.Int(3)};
            s.Step();  // finishes the statement so that its write commits
            Statement used(*c, kUsedCode);
            if (used.Bind(1, user.id).Step() != SQLITE_ROW) return std::nullopt;
            user.usedCode = used.Int(0) != 0;
            return user;
        }
        Log::Error("SqliteStorage: no free invite code after many draws");
        return std::nullopt;
    }

    std::optional<Auth> Authenticate(std::int64_t uid, int pid, std::string_view tokenHash) override {
        auto c = pool_.Borrow();
        Statement s(*c, kTokenOf);
        const int rc = s.Bind(1, uid).Bind(2, pid).Step();
        if (rc == SQLITE_DONE) return Auth::UnknownUser;
        if (rc != SQLITE_ROW) return std::nullopt;
        return SameHash(s.Text(0), tokenHash) ? Auth::Ok : Auth::BadToken;
    }

    bool AddMail(std::int64_t uid, int pid, int type, std::string_view content) override {
        auto c = pool_.Borrow();
        Statement s(*c, kAddMail);
        return s.Bind(1, uid).Bind(2, pid).Bind(3, type).Bind(4, content).Bind(5, UnixNow()).Step() == SQLITE_DONE;
    }

    std::optional<UseCode> UseInviteCode(std::int64_t uid, int pid, std::string_view code) override {
        auto c = pool_.Borrow();
        {
            Statement s(*c, kUseCode);
            if (s.Bind(1, uid).Bind(2, code).Bind(3, UnixNow()).Bind(4, pid).Step() != SQLITE_DONE) return std::nullopt;
            if (s.Changes() == 1) return UseCode::Ok;
        }
        // Nothing was inserted; the reason, for the reply.
        Statement owner(*c, kCodeOwner);
        const int rc = owner.Bind(1, code).Bind(2, pid).Step();
        if (rc == SQLITE_DONE) return UseCode::UnknownCode;
        if (rc != SQLITE_ROW) return std::nullopt;
        return owner.Int(0) == uid ? UseCode::OwnCode : UseCode::AlreadyUsed;
    }

    std::optional<Friends> FriendList(std::int64_t uid, std::size_t limit) override {
        auto c = pool_.Borrow();
        Friends out;
        bool counted = false;
        {
            Statement s(*c, kFriends);
            s.Bind(1, uid).Bind(2, static_cast<std::int64_t>(limit));
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW) {
                out.friends.push_back({s.Int(0), s.Text(1), s.Int(2) != 0});
                out.collected = s.Int(3);
                counted = true;
            }
            if (rc != SQLITE_DONE) return std::nullopt;
        }
        if (!counted) {
            Statement s(*c, kCollectedCount);
            if (s.Bind(1, uid).Step() != SQLITE_ROW) return std::nullopt;
            out.collected = s.Int(0);
        }
        return out;
    }

    std::optional<Collect> CollectReward(std::int64_t uid, std::int64_t cid) override {
        auto c = pool_.Borrow();
        {
            Statement s(*c, kCollect);
            if (s.Bind(1, cid).Bind(2, uid).Bind(3, UnixNow()).Step() != SQLITE_DONE) return std::nullopt;
            if (s.Changes() == 1) return Collect::Ok;
        }
        Statement s(*c, kInvite);
        const int rc = s.Bind(1, cid).Bind(2, uid).Step();
        if (rc == SQLITE_DONE) return Collect::UnknownFriend;
        if (rc != SQLITE_ROW) return std::nullopt;
        return Collect::AlreadyCollected;
    }

    std::optional<std::vector<Mail>> RecentMails(std::size_t limit) override {
        auto c = pool_.Borrow();
        Statement s(*c, kMails);
        s.Bind(1, static_cast<std::int64_t>(limit));
        std::vector<Mail> mails;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) mails.push_back({s.Int(0), static_cast<int>(s.Int(1)), s.Text(2)});
        if (rc != SQLITE_DONE) return std::nullopt;
        return mails;
    }

  private:
    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, int connections, std::string* error) {
    if (sqlite3_threadsafe() == 0) {
        if (error) *error = "this SQLite library is built without thread support";
        return nullptr;
    }
    auto storage = std::make_unique<SqliteStorage>();
    if (!storage->Open(path, std::max(1, connections), error)) return nullptr;
    return storage;
}

}  // namespace server
