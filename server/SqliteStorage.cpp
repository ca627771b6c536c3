#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "server/ConnectionPool.h"
#include "server/Security.h"

namespace server {
namespace {

using engine::Cat;

// Runs at each start, so every statement must tolerate objects that exist. The UNIQUE constraints
// carry rules of their own: one user per (pid, did), one owner per code, one invite per invitee.
// IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach older
// databases.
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
CREATE INDEX IF NOT EXISTS invites_by_state ON invites (inviter, collected, id);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES users(id),
  pid INTEGER NOT NULL,
  type INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS counters (
  key TEXT NOT NULL,
  period INTEGER NOT NULL,
  n INTEGER NOT NULL,
  PRIMARY KEY (key, period)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS replies (
  uid INTEGER NOT NULL,
  rid TEXT NOT NULL,
  request TEXT NOT NULL,
  outcome INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (uid, rid)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS replies_by_age ON replies (created_at);
)sql";

constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kTokenOf = "SELECT token_hash FROM users WHERE id = ?1 AND pid = ?2";
// Both answer the user as a registration returns it: id, name, code, save time, whether they used a code.
#define ZC_USER_COLUMNS                                                                                     \
    " RETURNING id, COALESCE(name, 'Player ' || id), code, save_time, EXISTS (SELECT 1 FROM invites WHERE " \
    "invitee = users.id)"
constexpr const char* kRefreshToken =
    "UPDATE users SET token_hash = ?3 WHERE pid = ?1 AND did = ?2" ZC_USER_COLUMNS;
constexpr const char* kNewUser =
    "INSERT INTO users (pid, did, code, token_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)" ZC_USER_COLUMNS;
#undef ZC_USER_COLUMNS
constexpr const char* kCounter = "SELECT n FROM counters WHERE key = ?1 AND period = ?2";
constexpr const char* kBump =
    "INSERT INTO counters (key, period, n) VALUES (?1, ?2, 1) ON CONFLICT (key, period) DO UPDATE SET n = n "
    "+ 1";
constexpr const char* kStoredReply = "SELECT request, outcome FROM replies WHERE uid = ?1 AND rid = ?2";
constexpr const char* kStoreReply =
    "INSERT INTO replies (uid, rid, request, outcome, created_at) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kPurgeReplies = "DELETE FROM replies WHERE created_at < ?1";
constexpr const char* kPurgeCounters = "DELETE FROM counters WHERE period < ?1";
constexpr const char* kAddMail =
    "INSERT INTO mails (uid, pid, type, content, created_at) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kHasUsedCode = "SELECT EXISTS (SELECT 1 FROM invites WHERE invitee = ?1)";
constexpr const char* kCodeOwner = "SELECT id FROM users WHERE code = ?1 AND pid = ?2";
constexpr const char* kInvite = "INSERT INTO invites (inviter, invitee, created_at) VALUES (?1, ?2, ?3)";
constexpr const char* kFriends =
    "SELECT i.id, COALESCE(u.name, 'Player ' || u.id), i.collected "
    "FROM invites i JOIN users u ON u.id = i.invitee WHERE i.inviter = ?1 "
    "ORDER BY i.collected, i.id LIMIT ?2 OFFSET ?3";
constexpr const char* kCollectedCount = "SELECT COUNT(*) FROM invites WHERE inviter = ?1 AND collected = 1";
constexpr const char* kCollect =
    "UPDATE invites SET collected = 1, collected_at = ?3 WHERE id = ?1 AND inviter = ?2 AND collected = 0";
constexpr const char* kInviteState = "SELECT collected FROM invites WHERE id = ?1 AND inviter = ?2";
constexpr const char* kMails = "SELECT uid, type, content FROM mails ORDER BY id DESC LIMIT ?1";
// Reads the database itself (a read lock and its schema), not only the library.
constexpr const char* kPing = "SELECT count(*) FROM sqlite_master";
constexpr const char* kCheckpoint = "PRAGMA wal_checkpoint(PASSIVE)";

// Old request ids and counters are purged every this many writes.
constexpr int kPurgeEvery = 1000;
// A passive checkpoint every this many writes, beside the writer, copies the log into the database.
// It rarely catches up with a busy writer, so the writer finishes one itself every kCatchUpEvery
// writes (a short one: most of the log is copied already); the log then restarts, and
// journal_size_limit truncates the file.
constexpr int kCheckpointEvery = 500;
constexpr int kCatchUpEvery = 2000;
constexpr std::int64_t kJournalLimit = 8 * 1024 * 1024;

// A database handle with the statements prepared on it. The handle is opened without SQLite's own
// mutex, so one thread at a time may use it: borrowing sees to that for readers, leading_ for the
// writer.
struct Connection {
    sqlite3* db = nullptr;
    FailureLog* failures = nullptr;
    // The key is the pointer, not the text, so the SQL must have static storage: a string built at
    // run time could reuse an address and get the wrong statement.
    std::map<const char*, sqlite3_stmt*> statements;  // keyed by the SQL constant above
    ~Connection() {
        // Statements go first, because sqlite3_close refuses a handle that still has some.
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
        if (db) sqlite3_close(db);
    }
};

// One prepared statement of a connection, reset and unbound when the step is over.
class Statement {
  public:
    Statement(Connection& c, const char* sql) : c_(c) {
        // New SQL gets a null entry here, and a failed prepare leaves it null, so the next use
        // tries again. Two live Statements with the same SQL on one connection would share one
        // handle, so the first must go out of scope before the second is made.
        auto& cached = c.statements[sql];
        if (!cached &&
            sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) != SQLITE_OK) {
            c.failures->Report(Cat("cannot prepare a statement: ", sqlite3_errmsg(c.db)));
            cached = nullptr;
        }
        s_ = cached;
    }
    ~Statement() {
        if (s_) {
            // A query left at its first row would keep its read transaction open after the
            // connection went back to the pool. Clearing the bindings keeps values from carrying
            // over to the next use.
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v) {
        // Binding to a statement that failed to prepare does nothing, so calls can be chained
        // without checks and the failure shows up in Step.
        if (s_) sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& Bind(int i, std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of
        // newCode() may be bound.
        if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code (reported unless it is a constraint).
    int Step() {
        if (!s_) return SQLITE_ERROR;
        const int rc = sqlite3_step(s_);
        // Extended codes are on, and their low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE
        // is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT) {
            c_.failures->Report(sqlite3_errmsg(c_.db));
        }
        return rc;
    }
    // Steps a statement that returns no rows; true when it ran to the end.
    bool Done() { return Step() == SQLITE_DONE; }
    // Int and Text may be called only while the last Step returned SQLITE_ROW.
    std::int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        // A NULL column reads as an empty string. The length is asked for after the text, since
        // the conversion to text settles it.
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s_, column)))
                    : std::string();
    }
    // Counts the rows of the connection's latest INSERT, UPDATE or DELETE, so read it right after
    // Done.
    int Changes() const { return sqlite3_changes(c_.db); }

  private:
    Connection& c_;
    sqlite3_stmt* s_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// A file deleted or replaced under the server: its handles still read the old file and, in WAL
// mode, still commit into it, so every write would be lost when the server restarts.
bool FileMoved(Connection& c) {
    int moved = 0;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    if (moved)
        c.failures->Report("the database file was deleted, moved or replaced; restart the server on it");
    return moved != 0;
}

std::int64_t PeriodStart(std::int64_t now, std::int64_t length) {
    // With a length of 3600, 7250 gives 7250 - 50 = 7200, so all times from 7200 to 10799 share
    // one counter row.
    return now - now % length;
}

// Whether the session's token is the user's: Ok, UnknownUser or BadToken; nothing when it failed.
std::optional<Outcome> CheckSession(Connection& c, const Session& s) {
    Statement st(c, kTokenOf);
    const int rc = st.Bind(1, s.uid).Bind(2, s.pid).Step();
    if (rc == SQLITE_DONE) return Outcome::UnknownUser;
    if (rc != SQLITE_ROW) return std::nullopt;
    // A user without a token_hash reads as an empty string, which SameHash does not match, so the
    // answer is BadToken.
    return SameHash(st.Text(0), s.tokenHash) ? Outcome::Ok : Outcome::BadToken;
}

// A missing row counts as 0. An empty optional means the read failed, and callers then give up the
// write rather than take the limit as unused.
std::optional<std::int64_t> CounterOf(Connection& c, const std::string& key, std::int64_t period) {
    Statement st(c, kCounter);
    const int rc = st.Bind(1, key).Bind(2, period).Step();
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) return std::nullopt;
    return st.Int(0);
}

bool Bump(Connection& c, const std::string& key, std::int64_t period) {
    Statement st(c, kBump);
    return st.Bind(1, key).Bind(2, period).Done();
}

class SqliteStorage final : public Storage {
  public:
    SqliteStorage() : Storage("SqliteStorage") {}
    ~SqliteStorage() override {
        if (writerThread_.joinable()) {
            {
                std::lock_guard lock(queueMutex_);
                quit_ = true;
            }
            work_.notify_one();
            writerThread_.join();
        }
        if (checkpointThread_.joinable()) {
            {
                std::lock_guard lock(checkpointMutex_);
                checkpointQuit_ = true;
            }
            checkpointWake_.notify_one();
            checkpointThread_.join();
        }
    }
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    bool Open(const std::string& path, int readers, std::string* error) {
        // Connection 0 writes, the last one checkpoints, the others read.
        for (int i = 0; i <= readers + 1; ++i) {
            auto c = std::make_unique<Connection>();
            c->failures = &failures_;
            const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
            if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
                if (error)
                    *error = Cat("cannot open ", path, ": ", c->db ? sqlite3_errmsg(c->db) : "out of memory");
                return false;
            }
            // This process writes through one connection, one batch at a time, so the busy handler
            // only waits for another process on the same file (which this server does not expect).
            sqlite3_busy_timeout(c->db, 5'000);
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
            const std::string pragmas =
                Cat("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                    "PRAGMA journal_size_limit = ",
                    kJournalLimit, ";");
            if (!Exec(c->db, pragmas.c_str(), error)) return false;
            if (i == 0) {
                if (!(Exec(c->db, "BEGIN IMMEDIATE", error) && Exec(c->db, kSchema, error) &&
                      Exec(c->db, "COMMIT", error))) {
                    return false;
                }
                sqlite3_wal_autocheckpoint(c->db, 0);  // Maintain checkpoints instead
                writer_ = std::move(c);
            } else if (i == readers + 1) {
                checkpointer_ = std::move(c);
            } else {
                readers_.Add(std::move(c));
            }
        }
        writerThread_ = std::thread([this] { WriterLoop(); });
        checkpointThread_ = std::thread([this] { CheckpointLoop(); });
        return true;
    }

    const char* Kind() const override { return "sqlite"; }

    std::optional<Registration> RegisterDevice(int pid, std::string_view did, std::string_view tokenHash,
                                               std::string_view address, const Limits& limits,
                                               const std::function<std::string()>& newCode) override {
        return Write<Registration>([&](Connection& c) -> std::optional<Registration> {
            auto read = [](Statement& st) {
                return Registration{Outcome::Ok,
                                    User{st.Int(0), st.Text(1), st.Text(2), st.Int(4) != 0, st.Int(3)}};
            };
            // A returning device gets its new token in the same statement that reads the user.
            {
                Statement refresh(c, kRefreshToken);
                const int rc = refresh.Bind(1, pid).Bind(2, did).Bind(3, tokenHash).Step();
                if (rc == SQLITE_ROW) {
                    Registration known = read(refresh);
                    if (!refresh.Done()) return std::nullopt;  // the update is complete only at its end
                    return known;
                }
                if (rc != SQLITE_DONE) return std::nullopt;
            }
            const std::int64_t now = UnixNow();
            const std::string key = Cat("a:", address);
            const std::int64_t period = PeriodStart(now, 3600);
            if (limits.accountsPerHour > 0) {
                const auto made = CounterOf(c, key, period);
                if (!made) return std::nullopt;
                if (*made >= limits.accountsPerHour) return Registration{Outcome::TooManyAccounts, {}};
            }
            for (int attempt = 0; attempt < kInviteCodeAttempts; ++attempt) {
                Statement insert(c, kNewUser);
                insert.Bind(1, pid).Bind(2, did).Bind(3, newCode()).Bind(4, tokenHash).Bind(5, now);
                const int rc = insert.Step();
                if (rc == SQLITE_CONSTRAINT_UNIQUE) continue;  // the new code is taken: another draw
                if (rc != SQLITE_ROW) return std::nullopt;
                Registration made = read(insert);
                if (!insert.Done()) return std::nullopt;  // the insert is complete only at its end
                if (limits.accountsPerHour > 0 && !Bump(c, key, period)) return std::nullopt;
                return made;
            }
            failures_.Report("no free invite code after many draws");
            return std::nullopt;
        });
    }

    std::optional<Outcome> AddMail(const Session& s, int type, std::string_view content) override {
        return Write<Outcome>([&](Connection& c) -> std::optional<Outcome> {
            // Checked inside the write transaction, so the token cannot be replaced between the
            // check and the insert.
            const auto auth = CheckSession(c, s);
            if (!auth || *auth != Outcome::Ok) return auth;
            Statement st(c, kAddMail);
            if (!st.Bind(1, s.uid).Bind(2, s.pid).Bind(3, type).Bind(4, content).Bind(5, UnixNow()).Done()) {
                return std::nullopt;
            }
            return Outcome::Ok;
        });
    }

    // Records the caller as invited by the owner of `code`. The order of the checks decides the
    // answer: having used a code comes before the guess limit, and only an unknown code counts as
    // a guess. Refusals are outcomes too, so Once stores them, and repeating a request id does not
    // spend another guess.
    std::optional<Outcome> UseInviteCode(const Session& s, std::string_view code, std::string_view rid,
                                         const Limits& limits) override {
        return Once(s, rid, Cat("checkcode ", code), [&](Connection& c) -> std::optional<Outcome> {
            const std::int64_t now = UnixNow();
            {
                Statement used(c, kHasUsedCode);
                if (used.Bind(1, s.uid).Step() != SQLITE_ROW) return std::nullopt;
                if (used.Int(0) != 0) return Outcome::AlreadyUsed;
            }
            const std::string guessKey = Cat("g:", s.uid);
            const std::int64_t hour = PeriodStart(now, 3600);
            if (limits.guessesPerHour > 0) {
                const auto wrong = CounterOf(c, guessKey, hour);
                if (!wrong) return std::nullopt;
                if (*wrong >= limits.guessesPerHour) return Outcome::TooManyGuesses;
            }
            std::int64_t owner = 0;
            {
                Statement st(c, kCodeOwner);
                const int rc = st.Bind(1, code).Bind(2, s.pid).Step();
                if (rc == SQLITE_ROW) owner = st.Int(0);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
            }
            if (owner == 0) {
                // The count is kept because this write answers UnknownCode; an empty answer would
                // roll it back and make the guess free.
                if (limits.guessesPerHour > 0 && !Bump(c, guessKey, hour)) return std::nullopt;
                return Outcome::UnknownCode;
            }
            if (owner == s.uid) return Outcome::OwnCode;
            const std::string inviterKey = Cat("i:", owner);
            const std::int64_t day = PeriodStart(now, 86400);
            if (limits.invitesPerDay > 0) {
                const auto credited = CounterOf(c, inviterKey, day);
                if (!credited) return std::nullopt;
                // Refused before the insert, so the caller has not used up their one invite and
                // may try another code.
                if (*credited >= limits.invitesPerDay) return Outcome::InviterFull;
            }
            Statement invite(c, kInvite);
            if (!invite.Bind(1, owner).Bind(2, s.uid).Bind(3, now).Done()) return std::nullopt;
            if (limits.invitesPerDay > 0 && !Bump(c, inviterKey, day)) return std::nullopt;
            return Outcome::Ok;
        });
    }

    std::optional<Friends> FriendList(const Session& s, std::size_t page, std::size_t pageSize) override {
        auto c = readers_.Borrow();
        Friends out;
        const auto auth = CheckSession(*c, s);
        if (!auth) return std::nullopt;
        if (*auth != Outcome::Ok) {
            out.outcome = *auth;
            return out;
        }
        {
            Statement st(*c, kFriends);
            // One row more than the page shows whether another page follows. Pages count from 0:
            // page 2 of size 20 reads up to 21 rows from offset 40, and a 21st is dropped and sets
            // `more`.
            st.Bind(1, s.uid)
                .Bind(2, static_cast<std::int64_t>(pageSize + 1))
                .Bind(3, static_cast<std::int64_t>(page * pageSize));
            int rc;
            while ((rc = st.Step()) == SQLITE_ROW)
                out.friends.push_back({st.Int(0), st.Text(1), st.Int(2) != 0});
            // A loop ended by an error would look like a short list, so anything but SQLITE_DONE
            // gives no answer.
            if (rc != SQLITE_DONE) return std::nullopt;
        }
        if (out.friends.size() > pageSize) {
            out.friends.pop_back();
            out.more = true;
        }
        // Counts over all of the user's invites, not just this page.
        Statement count(*c, kCollectedCount);
        if (count.Bind(1, s.uid).Step() != SQLITE_ROW) return std::nullopt;
        out.collected = count.Int(0);
        return out;
    }

    std::optional<Outcome> CollectReward(const Session& s, std::int64_t cid, std::string_view rid) override {
        return Once(s, rid, Cat("use ", cid), [&](Connection& c) -> std::optional<Outcome> {
            {
                // The update tests and sets in one step: it touches the row only if it is the
                // caller's and not yet collected, so a reward is granted once. With no row
                // changed, the query below tells an invite that is not the caller's from one
                // collected before.
                Statement st(c, kCollect);
                if (!st.Bind(1, cid).Bind(2, s.uid).Bind(3, UnixNow()).Done()) return std::nullopt;
                if (st.Changes() == 1) return Outcome::Ok;
            }
            Statement st(c, kInviteState);
            const int rc = st.Bind(1, cid).Bind(2, s.uid).Step();
            if (rc == SQLITE_DONE) return Outcome::UnknownFriend;
            if (rc != SQLITE_ROW) return std::nullopt;
            return Outcome::AlreadyCollected;
        });
    }

    std::optional<std::vector<Mail>> RecentMails(std::size_t limit) override {
        auto c = readers_.Borrow();
        Statement s(*c, kMails);
        s.Bind(1, static_cast<std::int64_t>(limit));
        std::vector<Mail> mails;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            mails.push_back({s.Int(0), static_cast<int>(s.Int(1)), s.Text(2)});
        if (rc != SQLITE_DONE) return std::nullopt;
        return mails;
    }

    bool Ping() override {
        auto c = readers_.Borrow();
        if (FileMoved(*c)) return false;
        Statement s(*c, kPing);
        return s.Step() == SQLITE_ROW;
    }

    // Test hook: the writer connection, to simulate a full disk.
    sqlite3* WriterHandle() { return writer_->db; }

  private:
    // A write waiting for its turn. The writer thread runs what has queued up while it committed
    // the last batch as one transaction, so that all share one commit (group commit). The thread of its own
    // keeps the one writer busy while there is work: no request thread has to be woken and scheduled to lead
    // a batch.
    struct Job {
        std::function<bool(Connection&)> run;  // false: this write failed and is undone
        bool ok = false;
    };
    // The writes that queue up while the writer is busy; their requests wait on `wake` together and
    // are woken by one call when it is committed. (Not an atomic's wait: the library's spins on
    // sched_yield first, which takes the cores from the threads that have work.)
    struct Batch {
        std::vector<Job*> jobs;
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
    };

    // Runs `body` on the one writer connection inside a write transaction; a body that answers
    // nothing, or a commit that fails, undoes its writes and answers nothing.
    template <class R, class Body>
    std::optional<R> Write(Body&& body) {
        std::optional<R> result;
        Job job;
        job.run = [&](Connection& c) {
            result = body(c);
            return result.has_value();
        };
        std::shared_ptr<Batch> batch;
        bool first = false;
        {
            std::lock_guard lock(queueMutex_);
            batch = next_;
            batch->jobs.push_back(&job);
            first = batch->jobs.size() == 1;
        }
        if (first) work_.notify_one();  // the writer sleeps only while nothing is queued
        std::unique_lock lock(batch->mutex);
        batch->wake.wait(lock, [&batch] { return batch->done; });
        return job.ok ? std::move(result) : std::nullopt;
    }

    void WriterLoop() {
        for (;;) {
            std::shared_ptr<Batch> batch;
            {
                std::unique_lock lock(queueMutex_);
                work_.wait(lock, [this] { return !next_->jobs.empty() || quit_; });
                if (next_->jobs.empty()) return;  // quitting, and nothing left to write
                batch = std::exchange(next_, std::make_shared<Batch>());
            }
            RunBatch(batch->jobs);
            {
                std::lock_guard lock(batch->mutex);
                batch->done = true;
            }
            batch->wake.notify_all();
        }
    }

    // Writes the batch in one transaction. Should one of them fail (rare: an error, never a refusal),
    // nothing of it is kept and each write runs again in a transaction of its own, so that a failing
    // write undoes only itself.
    void RunBatch(const std::vector<Job*>& batch) {
        Connection& c = *writer_;
        if (FileMoved(c)) return;  // every job stays failed
        if (RunTogether(c, batch.data(), batch.size()) || batch.size() == 1) return;
        for (Job* j : batch) RunTogether(c, &j, 1);
    }

    // A write that throws (its random source failed, say) fails like any other: the writer thread
    // goes on, and the writes beside it run again without it.
    bool RunJob(Job& job, Connection& c) {
        try {
            return job.run(c);
        } catch (const std::exception& e) {
            failures_.Report(std::string("a write failed: ") + e.what());
            return false;
        }
    }

    // True when every job succeeded and the commit with them.
    bool RunTogether(Connection& c, Job* const* jobs, std::size_t count) {
        auto failAll = [&] {
            for (std::size_t i = 0; i < count; ++i) jobs[i]->ok = false;
            // SQLite may have ended the transaction itself (a full disk, an I/O error).
            if (!sqlite3_get_autocommit(c.db)) {
                Statement rollback(c, kRollback);
                rollback.Done();
            }
            return false;
        };
        {
            Statement begin(c, kBegin);
            if (!begin.Done()) return failAll();
        }
        for (std::size_t i = 0; i < count; ++i) {
            jobs[i]->ok = RunJob(*jobs[i], c);
            if (!jobs[i]->ok || sqlite3_get_autocommit(c.db)) return failAll();
        }
        Statement commit(c, kCommit);
        if (!commit.Done()) return failAll();
        Maintain(c, static_cast<int>(count));
        return true;
    }

    // A per-user write that answers at most once per request id: the outcome is stored with the
    // effect, and a repeat of the same request reads it back.
    template <class Body>
    std::optional<Outcome> Once(const Session& s, std::string_view rid, const std::string& request,
                                Body&& body) {
        return Write<Outcome>([&](Connection& c) -> std::optional<Outcome> {
            const auto auth = CheckSession(c, s);
            if (!auth || *auth != Outcome::Ok) return auth;
            if (!rid.empty()) {
                Statement stored(c, kStoredReply);
                const int rc = stored.Bind(1, s.uid).Bind(2, rid).Step();
                if (rc == SQLITE_ROW) {
                    // The request text ties an id to one request: "use 5" sent again gets its
                    // stored outcome, while "use 6" under the same id gets RequestIdReused and
                    // changes nothing. Outcomes are stored as numbers, so renumbering the enum
                    // would change what stored replies mean.
                    return stored.Text(0) == request ? static_cast<Outcome>(stored.Int(1))
                                                     : Outcome::RequestIdReused;
                }
                if (rc != SQLITE_DONE) return std::nullopt;
            }
            const auto outcome = body(c);
            // A failed body stores no reply, so the same id can be tried again. Without an id the
            // request runs each time.
            if (!outcome || rid.empty()) return outcome;
            Statement store(c, kStoreReply);
            store.Bind(1, s.uid).Bind(2, rid).Bind(3, request).Bind(4, static_cast<std::int64_t>(*outcome));
            // If the reply cannot be stored, the effect is undone with it; otherwise a retry would
            // apply it twice.
            if (!store.Bind(5, UnixNow()).Done()) return std::nullopt;
            return outcome;
        });
    }

    // By the batch's leader, after a commit of `count` writes.
    void Maintain(Connection& c, int count) {
        const std::int64_t before = writes_;
        writes_ += count;
        auto crossed = [&](int every) { return writes_ / every != before / every; };
        if (crossed(kPurgeEvery)) {
            const std::int64_t before = UnixNow() - kRequestIdSeconds;
            Statement replies(c, kPurgeReplies);
            Statement counters(c, kPurgeCounters);
            if (!replies.Bind(1, before).Done() || !counters.Bind(1, before - 86400).Done()) {
                failures_.Report("cannot purge old request ids and counters");
            }
        }
        if (crossed(kCatchUpEvery)) {
            Statement checkpoint(c, kCheckpoint);
            if (checkpoint.Step() != SQLITE_ROW) failures_.Report("a checkpoint failed");
        } else if (crossed(kCheckpointEvery)) {
            {
                std::lock_guard lock(checkpointMutex_);
                checkpointDue_ = true;
            }
            checkpointWake_.notify_one();
        }
    }

    // Copies the log into the database on a connection of its own, beside the writer (a passive
    // checkpoint never waits for it), so that no write waits for the copying.
    void CheckpointLoop() {
        for (;;) {
            {
                std::unique_lock lock(checkpointMutex_);
                checkpointWake_.wait(lock, [this] { return checkpointDue_ || checkpointQuit_; });
                if (checkpointQuit_) return;
                checkpointDue_ = false;
            }
            Statement checkpoint(*checkpointer_, kCheckpoint);
            if (checkpoint.Step() != SQLITE_ROW) failures_.Report("a checkpoint failed");
        }
    }

    std::mutex queueMutex_;
    std::condition_variable work_;
    std::shared_ptr<Batch> next_ = std::make_shared<Batch>();
    bool quit_ = false;
    std::thread writerThread_;
    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false;
    bool checkpointQuit_ = false;
    std::thread checkpointThread_;
    std::unique_ptr<Connection> writer_;
    std::int64_t writes_ = 0;
    ConnectionPool<Connection> readers_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, int connections, std::string* error) {
    if (sqlite3_threadsafe() == 0) {
        if (error) *error = "this SQLite library is built without thread support";
        return nullptr;
    }
    auto storage = std::make_unique<SqliteStorage>();
    // `connections` counts the readers, at least one so that Borrow has something to lend. The
    // writer comes on top: 4 gives 5 handles.
    if (!storage->Open(path, std::max(1, connections), error)) return nullptr;
    return storage;
}

}  // namespace server
