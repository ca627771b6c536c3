#include "server/PostgresStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "engine/core/Log.h"
#include "server/ConnectionPool.h"
#include "server/Security.h"

namespace server {
namespace {

using engine::Cat;
using engine::Log;

// Several server processes may start at once against one database: the schema is made under an
// advisory lock so that their CREATE ... IF NOT EXISTS do not race. Each request is one statement (a
// call of a function below, or registration's own), so that it costs one round trip; the outcome
// numbers are Storage's Outcome.
constexpr const char* kSchema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(7291503);
CREATE TABLE IF NOT EXISTS users (
  id BIGSERIAL PRIMARY KEY,
  pid INTEGER NOT NULL,
  did TEXT NOT NULL,
  code TEXT NOT NULL UNIQUE,
  name TEXT,
  token_hash TEXT,
  created_at BIGINT NOT NULL,
  save_time BIGINT NOT NULL DEFAULT 0,
  UNIQUE (pid, did));
CREATE TABLE IF NOT EXISTS invites (
  id BIGSERIAL PRIMARY KEY,
  inviter BIGINT NOT NULL REFERENCES users(id),
  invitee BIGINT NOT NULL UNIQUE REFERENCES users(id),
  collected INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  collected_at BIGINT);
CREATE INDEX IF NOT EXISTS invites_by_inviter ON invites (inviter, id);
CREATE INDEX IF NOT EXISTS invites_by_state ON invites (inviter, collected, id);
CREATE TABLE IF NOT EXISTS mails (
  id BIGSERIAL PRIMARY KEY,
  uid BIGINT NOT NULL REFERENCES users(id),
  pid INTEGER NOT NULL,
  type INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS counters (
  key TEXT NOT NULL,
  period BIGINT NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (key, period));
CREATE TABLE IF NOT EXISTS replies (
  uid BIGINT NOT NULL,
  rid TEXT NOT NULL,
  request TEXT NOT NULL,
  outcome INTEGER NOT NULL,
  created_at BIGINT NOT NULL,
  PRIMARY KEY (uid, rid));
CREATE INDEX IF NOT EXISTS replies_by_age ON replies (created_at);

CREATE OR REPLACE FUNCTION zc_session(p_uid BIGINT, p_pid INTEGER, p_hash TEXT) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN u.id IS NULL THEN 1 WHEN u.token_hash = p_hash THEN 0 ELSE 2 END
  FROM (SELECT 1) AS one LEFT JOIN users u ON u.id = p_uid AND u.pid = p_pid
$$;

CREATE OR REPLACE FUNCTION zc_addmail(p_uid BIGINT, p_pid INTEGER, p_hash TEXT, p_type INTEGER, p_content TEXT,
                                      p_now BIGINT) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE v_auth INTEGER := zc_session(p_uid, p_pid, p_hash);
BEGIN
  IF v_auth <> 0 THEN RETURN v_auth; END IF;
  INSERT INTO mails (uid, pid, type, content, created_at) VALUES (p_uid, p_pid, p_type, p_content, p_now);
  RETURN 0;
END $$;

-- Claims (uid, rid) for this request: NULL when it is new (the caller stores the outcome), else
-- the stored outcome, or 10 when the rid came with another request. A concurrent twin waits on the
-- row until the first commits.
CREATE OR REPLACE FUNCTION zc_claim(p_uid BIGINT, p_rid TEXT, p_request TEXT, p_now BIGINT) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE v_request TEXT; v_outcome INTEGER;
BEGIN
  IF p_rid = '' THEN RETURN NULL; END IF;
  INSERT INTO replies (uid, rid, request, outcome, created_at) VALUES (p_uid, p_rid, p_request, -1, p_now)
    ON CONFLICT DO NOTHING;
  IF FOUND THEN RETURN NULL; END IF;
  SELECT r.request, r.outcome INTO v_request, v_outcome FROM replies r WHERE r.uid = p_uid AND r.rid = p_rid;
  IF v_request IS DISTINCT FROM p_request THEN RETURN 10; END IF;
  RETURN v_outcome;
END $$;

CREATE OR REPLACE FUNCTION zc_checkcode(p_uid BIGINT, p_pid INTEGER, p_hash TEXT, p_code TEXT, p_rid TEXT,
                                        p_now BIGINT, p_guesses INTEGER, p_invites INTEGER) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE v_auth INTEGER := zc_session(p_uid, p_pid, p_hash); v_outcome INTEGER; v_owner BIGINT; v_n BIGINT;
        v_hour BIGINT := p_now - p_now % 3600;
BEGIN
  IF v_auth <> 0 THEN RETURN v_auth; END IF;
  v_outcome := zc_claim(p_uid, p_rid, 'checkcode ' || p_code, p_now);
  IF v_outcome IS NOT NULL THEN RETURN v_outcome; END IF;
  IF EXISTS (SELECT 1 FROM invites WHERE invitee = p_uid) THEN
    v_outcome := 5;
  ELSIF p_guesses > 0 AND COALESCE((SELECT n FROM counters WHERE key = 'g:' || p_uid AND period = v_hour), 0) >= p_guesses THEN
    v_outcome := 6;
  ELSE
    SELECT id INTO v_owner FROM users WHERE code = p_code AND pid = p_pid;
    IF v_owner IS NULL THEN
      IF p_guesses > 0 THEN
        INSERT INTO counters AS c (key, period, n) VALUES ('g:' || p_uid, v_hour, 1)
          ON CONFLICT (key, period) DO UPDATE SET n = c.n + 1;
      END IF;
      v_outcome := 3;
    ELSIF v_owner = p_uid THEN
      v_outcome := 4;
    ELSE
      INSERT INTO invites (inviter, invitee, created_at) VALUES (v_owner, p_uid, p_now) ON CONFLICT (invitee) DO NOTHING;
      IF NOT FOUND THEN
        v_outcome := 5;
      ELSIF p_invites > 0 THEN
        INSERT INTO counters AS c (key, period, n) VALUES ('i:' || v_owner, p_now - p_now % 86400, 1)
          ON CONFLICT (key, period) DO UPDATE SET n = c.n + 1 WHERE c.n < p_invites RETURNING c.n INTO v_n;
        IF v_n IS NULL THEN
          DELETE FROM invites WHERE invitee = p_uid;
          v_outcome := 7;
        ELSE
          v_outcome := 0;
        END IF;
      ELSE
        v_outcome := 0;
      END IF;
    END IF;
  END IF;
  IF p_rid <> '' THEN UPDATE replies SET outcome = v_outcome WHERE uid = p_uid AND rid = p_rid; END IF;
  RETURN v_outcome;
END $$;

CREATE OR REPLACE FUNCTION zc_use(p_uid BIGINT, p_pid INTEGER, p_hash TEXT, p_cid BIGINT, p_rid TEXT, p_now BIGINT)
RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE v_auth INTEGER := zc_session(p_uid, p_pid, p_hash); v_outcome INTEGER;
BEGIN
  IF v_auth <> 0 THEN RETURN v_auth; END IF;
  -- The invite is locked before the request id, the order in which writes sharing a transaction are
  -- sorted, so that two such transactions never wait on each other.
  PERFORM 1 FROM invites WHERE id = p_cid AND inviter = p_uid AND collected = 0 FOR UPDATE;
  v_outcome := zc_claim(p_uid, p_rid, 'use ' || p_cid, p_now);
  IF v_outcome IS NOT NULL THEN RETURN v_outcome; END IF;
  -- Under concurrent collects the row lock makes the others wait and then see collected = 1.
  UPDATE invites SET collected = 1, collected_at = p_now WHERE id = p_cid AND inviter = p_uid AND collected = 0;
  IF FOUND THEN
    v_outcome := 0;
  ELSIF EXISTS (SELECT 1 FROM invites WHERE id = p_cid AND inviter = p_uid) THEN
    v_outcome := 9;
  ELSE
    v_outcome := 8;
  END IF;
  IF p_rid <> '' THEN UPDATE replies SET outcome = v_outcome WHERE uid = p_uid AND rid = p_rid; END IF;
  RETURN v_outcome;
END $$;

-- The first row carries the outcome and the collected count; the friends follow.
CREATE OR REPLACE FUNCTION zc_friends(p_uid BIGINT, p_pid INTEGER, p_hash TEXT, p_limit INTEGER, p_offset BIGINT)
RETURNS TABLE (outcome INTEGER, total BIGINT, fcid BIGINT, fname TEXT, fcollected INTEGER)
LANGUAGE plpgsql STABLE AS $$
DECLARE v_auth INTEGER := zc_session(p_uid, p_pid, p_hash);
BEGIN
  IF v_auth <> 0 THEN
    RETURN QUERY SELECT v_auth, 0::BIGINT, NULL::BIGINT, NULL::TEXT, NULL::INTEGER;
    RETURN;
  END IF;
  RETURN QUERY SELECT 0, (SELECT COUNT(*) FROM invites c WHERE c.inviter = p_uid AND c.collected = 1),
    NULL::BIGINT, NULL::TEXT, NULL::INTEGER;
  RETURN QUERY SELECT 0, 0::BIGINT, i.id, COALESCE(u.name, 'Player ' || u.id), i.collected
    FROM invites i JOIN users u ON u.id = i.invitee WHERE i.inviter = p_uid
    ORDER BY i.collected, i.id LIMIT p_limit OFFSET p_offset;
END $$;
COMMIT;
)sql";

// Prepared once per connection; the index is the statement's name.
enum Query { kRegister, kAddMail, kCheckCode, kUse, kFriends, kMails, kPing, kPurge, kQueryCount };
constexpr const char* kSql[kQueryCount] = {
    // Registration in one statement: a returning device gets its new token; a new one is counted
    // against its address's hourly limit and inserted with the candidate code $4 (a clash on the code
    // fails the statement, and the caller retries with another). Another server registering the
    // same device a moment earlier makes the insert an update of that user. Outcome 11: the limit.
    "WITH known AS ("
    "  UPDATE users SET token_hash = $3::text WHERE pid = $1::integer AND did = $2::text"
    "  RETURNING id, name, code, save_time),"
    " allowed AS ("
    "  INSERT INTO counters AS c (key, period, n)"
    "  SELECT 'a:' || $6::text, $5::bigint - $5::bigint % 3600, 1"
    "  WHERE $7::integer > 0 AND NOT EXISTS (SELECT 1 FROM known)"
    "  ON CONFLICT (key, period) DO UPDATE SET n = c.n + 1 WHERE c.n < $7::integer RETURNING n),"
    " fresh AS ("
    "  INSERT INTO users (pid, did, code, token_hash, created_at)"
    "  SELECT $1::integer, $2::text, $4::text, $3::text, $5::bigint"
    "  WHERE NOT EXISTS (SELECT 1 FROM known) AND ($7::integer <= 0 OR EXISTS (SELECT 1 FROM allowed))"
    "  ON CONFLICT (pid, did) DO UPDATE SET token_hash = EXCLUDED.token_hash"
    "  RETURNING id, name, code, save_time)"
    " SELECT 0, u.id, COALESCE(u.name, 'Player ' || u.id), u.code, u.save_time,"
    "  EXISTS (SELECT 1 FROM invites i WHERE i.invitee = u.id)"
    " FROM (SELECT * FROM known UNION ALL SELECT * FROM fresh) AS u"
    " UNION ALL SELECT 11, 0, '', '', 0, FALSE"
    " WHERE NOT EXISTS (SELECT 1 FROM known) AND NOT EXISTS (SELECT 1 FROM fresh)",
    "SELECT zc_addmail($1, $2, $3, $4, $5, $6)",
    "SELECT zc_checkcode($1, $2, $3, $4, $5, $6, $7, $8)",
    "SELECT zc_use($1, $2, $3, $4, $5, $6)",
    "SELECT * FROM zc_friends($1, $2, $3, $4, $5)",
    "SELECT uid, type, content FROM mails ORDER BY id DESC LIMIT $1",
    "SELECT 1",
    "WITH r AS (DELETE FROM replies WHERE created_at < $1) DELETE FROM counters WHERE period < $1 - 86400",
};

// Old request ids and counters are purged every this many writes of a process.
constexpr int kPurgeEvery = 1000;

// Makes a libpq message fit one log line: "ERROR: x\nDETAIL: y\n" becomes "ERROR: x DETAIL: y".
// Null gives an empty string.
std::string OneLine(const char* text) {
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    for (char& c : out) {
        if (c == '\n') c = ' ';
    }
    return out;
}

// Owns one libpq connection. Open holds it through a unique_ptr, so PQfinish runs once; a copy of
// this struct would finish the same PGconn twice.
struct Connection {
    PGconn* pg = nullptr;
    ~Connection() {
        // A failed PQconnectdb still returns an object that has to be finished, so this also
        // cleans up after an unsuccessful Connect.
        if (pg) PQfinish(pg);
    }
};

bool Prepare(Connection& c, std::string* error) {
    // Every statement here walks the same index whatever its arguments: planning each call anew
    // (the default for the first calls of a statement and inside the functions) costs more than
    // running it.
    PGresult* set = PQexec(c.pg, "SET plan_cache_mode = force_generic_plan");
    const bool setOk = PQresultStatus(set) == PGRES_COMMAND_OK;
    PQclear(set);
    if (!setOk) {
        if (error) *error = "cannot set up the session: " + OneLine(PQerrorMessage(c.pg));
        return false;
    }
    for (int q = 0; q < kQueryCount; ++q) {
        PGresult* r = PQprepare(c.pg, std::to_string(q).c_str(), kSql[q], 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok && error) *error = "cannot prepare a statement: " + OneLine(PQerrorMessage(c.pg));
        PQclear(r);
        if (!ok) return false;
    }
    return true;
}

// A result that clears itself.
class Result {
  public:
    // Takes ownership of r. Null is accepted: libpq reports it as PGRES_FATAL_ERROR, so Ok is
    // false, and PQclear ignores it.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // A copy would clear the same PGresult twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType Status() const { return PQresultStatus(r_); }
    // A query that returns rows, or could, gives PGRES_TUPLES_OK even with zero rows; the purge, a
    // DELETE, gives PGRES_COMMAND_OK.
    bool Ok() const { return Status() == PGRES_TUPLES_OK || Status() == PGRES_COMMAND_OK; }
    int Rows() const { return PQntuples(r_); }
    // SQL NULL reads as an empty string here, as 0 in Int and as false in Bool, since libpq
    // returns empty text for it. Use PQgetisnull if the difference ever matters.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column),
                           static_cast<std::size_t>(PQgetlength(r_, row, column)));
    }
    std::int64_t Int(int row, int column) const {
        const char* text = PQgetvalue(r_, row, column);
        std::int64_t value = 0;
        // Relies on results in text format. Empty text leaves value at 0.
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    }
    // PostgreSQL writes booleans in text format as 't' and 'f'.
    bool Bool(int row, int column) const { return PQgetvalue(r_, row, column)[0] == 't'; }
    std::int64_t Affected() const {
        const char* text = PQcmdTuples(r_);
        std::int64_t value = 0;
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    }
    std::string SqlState() const {
        // The field is null when the result carries no such error detail; an empty string then
        // simply fails the caller's comparison.
        const char* state = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
        return state ? state : "";
    }
    std::string Constraint() const {
        const char* name = PQresultErrorField(r_, PG_DIAG_CONSTRAINT_NAME);
        return name ? name : "";
    }

  private:
    PGresult* r_;
};

// Collects statement parameters in text form; the first Add is $1, the second $2 and so on.
class Params {
  public:
    Params& Add(std::int64_t v) { return Add(std::to_string(v)); }
    Params& Add(std::string_view v) {
        // Copies the view, because libpq needs zero-terminated text and a string_view does not
        // promise a terminator.
        texts_.emplace_back(v);
        return *this;
    }
    // The pointers lead into texts_, so take them after the last Add and keep this object alive
    // while they are used: growing the vector can move the strings.
    std::vector<const char*> Pointers() const {
        std::vector<const char*> out;
        for (const auto& t : texts_) out.push_back(t.c_str());
        return out;
    }
    int Count() const { return static_cast<int>(texts_.size()); }

  private:
    std::vector<std::string> texts_;
};

class PostgresStorage final : public Storage {
  public:
    PostgresStorage() : Storage("PostgresStorage") {}

    bool Open(const std::string& url, int connections, std::string* error) {
        url_ = url;
        maxBatches_ = std::max(1, connections / kConnectionsPerBatch);
        for (int i = 0; i < connections; ++i) {
            auto c = std::make_unique<Connection>();
            if (!Connect(*c, error)) return false;
            if (i == 0) {
                PGresult* r = PQexec(c->pg, kSchema);
                const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
                PQclear(r);
                if (!ok) {
                    if (error) *error = "cannot create the tables: " + OneLine(PQerrorMessage(c->pg));
                    return false;
                }
            }
            if (!Prepare(*c, error)) return false;
            pool_.Add(std::move(c));
        }
        return true;
    }

    const char* Kind() const override { return "postgresql"; }

    std::optional<Registration> RegisterDevice(int pid, std::string_view did, std::string_view tokenHash,
                                               std::string_view address, const Limits& limits,
                                               const std::function<std::string()>& newCode) override {
        Pending job;
        job.q = kRegister;
        job.pid = pid;
        job.did = did;
        job.key = did;
        job.tokenHash = tokenHash;
        job.address = address;
        job.accountsPerHour = limits.accountsPerHour;
        job.newCode = &newCode;
        Submit(job);
        return std::move(job.registration);
    }

    std::optional<Outcome> AddMail(const Session& s, int type, std::string_view content) override {
        return Single(kAddMail, s.uid, "",
                      Params().Add(s.uid).Add(s.pid).Add(s.tokenHash).Add(type).Add(content).Add(UnixNow()));
    }

    std::optional<Outcome> UseInviteCode(const Session& s, std::string_view code, std::string_view rid,
                                         const Limits& limits) override {
        return Single(kCheckCode, s.uid, Cat(code, "/", rid),
                      Params()
                          .Add(s.uid)
                          .Add(s.pid)
                          .Add(s.tokenHash)
                          .Add(code)
                          .Add(rid)
                          .Add(UnixNow())
                          .Add(limits.guessesPerHour)
                          .Add(limits.invitesPerDay));
    }

    // Returns one page of invited users, uncollected ones first. page counts from 0.
    std::optional<Friends> FriendList(const Session& s, std::size_t page, std::size_t pageSize) override {
        auto c = pool_.Borrow();
        // Asks for one row more than the page holds, to learn whether another page follows without
        // a second query: page 2 of size 20 sends limit 21 and offset 40.
        const Result r = Run(*c, kFriends,
                             Params()
                                 .Add(s.uid)
                                 .Add(s.pid)
                                 .Add(s.tokenHash)
                                 .Add(static_cast<std::int64_t>(pageSize + 1))
                                 .Add(static_cast<std::int64_t>(page * pageSize)));
        // The function returns its leading row even when it refuses the session, so zero rows
        // counts as a failure.
        if (!Check(*c, r) || r.Rows() < 1) return std::nullopt;
        Friends out;
        out.outcome = static_cast<Outcome>(r.Int(0, 0));
        // This count covers all of the user's collected invites, not just those on this page.
        out.collected = r.Int(0, 1);
        // Row 0 has NULL in the friend columns, so friends start at row 1. A refused session
        // yields row 0 only and the list stays empty.
        for (int row = 1; row < r.Rows(); ++row) {
            out.friends.push_back({r.Int(row, 2), r.Text(row, 3), r.Int(row, 4) != 0});
        }
        // With page size 20, a 21st friend only proves that there is more; it is dropped here and
        // returns as the first of the next page.
        if (out.friends.size() > pageSize) {
            out.friends.pop_back();
            out.more = true;
        }
        return out;
    }

    std::optional<Outcome> CollectReward(const Session& s, std::int64_t cid, std::string_view rid) override {
        return Single(kUse, s.uid, Cat(cid, "/", rid),
                      Params().Add(s.uid).Add(s.pid).Add(s.tokenHash).Add(cid).Add(rid).Add(UnixNow()));
    }

    // Newest first by id, across the mails of all users. An empty table gives an empty vector;
    // nullopt is kept for a failed query.
    std::optional<std::vector<Mail>> RecentMails(std::size_t limit) override {
        auto c = pool_.Borrow();
        const Result r = Run(*c, kMails, Params().Add(static_cast<std::int64_t>(limit)));
        if (!Check(*c, r)) return std::nullopt;
        std::vector<Mail> mails;
        for (int row = 0; row < r.Rows(); ++row) {
            mails.push_back({r.Int(row, 0), static_cast<int>(r.Int(row, 1)), r.Text(row, 2)});
        }
        return mails;
    }

    // Tests one borrowed connection. Since it goes through Run, a broken one is re-opened on the
    // way and the ping can still succeed.
    bool Ping() override {
        auto c = pool_.Borrow();
        const Result r = Run(*c, kPing, Params());
        return Check(*c, r);
    }

  private:
    // A write waiting for its transaction. Each commit waits for a disk flush, so the writes that
    // arrive together share one transaction (one flush): up to kBatch of them, on a few connections
    // at once.
    struct Pending {
        Query q = kRegister;
        Params params;  // of every statement but registration's, which draws a code per attempt
        // What the write locks: the device, the code's owner or the invite, then the request id; with
        // uid, the order in which batches take their locks (writes that tie lock the same rows).
        std::string key;
        std::int64_t uid = 0;
        int pid = 0;
        std::string did, tokenHash, address;
        int accountsPerHour = 0;
        const std::function<std::string()>* newCode = nullptr;
        std::optional<Registration> registration;  // the answer of a registration
        std::optional<Outcome> outcome;            // of any other write
        bool done = false;                         // guarded by queueMutex_
        std::condition_variable wake;
    };
    static constexpr std::size_t kBatch = 32;
    static constexpr int kConnectionsPerBatch = 4;

    // Whoever waits while a batch can start runs the oldest waiting writes, its own among them or
    // not; only the threads concerned are woken.
    void Submit(Pending& job) {
        std::unique_lock lock(queueMutex_);
        queue_.push_back(&job);
        while (!job.done) {
            if (batches_ < maxBatches_ && !queue_.empty()) {
                ++batches_;
                const std::size_t n = std::min(queue_.size(), kBatch);
                std::vector<Pending*> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
                queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
                WakeNextLeader();
                lock.unlock();
                try {
                    RunBatch(batch);
                } catch (const std::exception& e) {
                    // Out of memory, say: the writes not run answer nothing, and the others waiting go on.
                    failures_.Report(std::string("a batch of writes failed: ") + e.what());
                }
                lock.lock();
                --batches_;
                for (Pending* p : batch) {
                    p->done = true;
                    if (p != &job) p->wake.notify_one();
                }
                WakeNextLeader();
                continue;
            }
            job.wake.wait(lock);
        }
    }
    // With queueMutex_ held: the oldest waiting write's thread runs the next batch if one can start.
    void WakeNextLeader() {
        if (batches_ < maxBatches_ && !queue_.empty()) queue_.front()->wake.notify_one();
    }

    Params RegisterParams(const Pending& job, const std::string& code) const {
        return Params()
            .Add(job.pid)
            .Add(job.did)
            .Add(job.tokenHash)
            .Add(code)
            .Add(UnixNow())
            .Add(job.address)
            .Add(job.accountsPerHour);
    }

    static Registration Registered(const Result& r) {
        const auto outcome = static_cast<Outcome>(r.Int(0, 0));
        if (outcome != Outcome::Ok) return Registration{outcome, {}};
        return Registration{Outcome::Ok,
                            User{r.Int(0, 1), r.Text(0, 2), r.Text(0, 3), r.Bool(0, 5), r.Int(0, 4)}};
    }

    // A fresh invite code, or nothing when the random source failed (then that registration fails).
    std::optional<std::string> Draw(const Pending& job) {
        try {
            return (*job.newCode)();
        } catch (const std::exception& e) {
            failures_.Report(std::string("cannot draw an invite code: ") + e.what());
            return std::nullopt;
        }
    }

    // One registration in a transaction of its own, drawing codes until one is free.
    std::optional<Registration> RegisterAlone(Connection& c, const Pending& job) {
        for (int attempt = 0; attempt < kInviteCodeAttempts; ++attempt) {
            const auto code = Draw(job);
            if (!code) return std::nullopt;
            const Result r = Run(c, kRegister, RegisterParams(job, *code));
            if (r.Status() == PGRES_FATAL_ERROR && r.SqlState() == "23505" &&
                r.Constraint() == "users_code_key") {
                continue;  // the code is taken: another draw
            }
            if (!Check(c, r) || r.Rows() != 1) return std::nullopt;
            return Registered(r);
        }
        failures_.Report("no free invite code after many draws");
        return std::nullopt;
    }

    void RunAlone(Connection& c, Pending& job) {
        if (job.q == kRegister) {
            job.registration = RegisterAlone(c, job);
            return;
        }
        const Result r = Run(c, job.q, job.params);
        if (Check(c, r) && r.Rows() == 1) job.outcome = static_cast<Outcome>(r.Int(0, 0));
    }

    // The writes in one pipeline, so one transaction committed at its end. Any failure (a taken
    // code, a deadlock between batches, a broken connection) rolls it all back, and each is then
    // tried alone. Every kPurgeEvery writes also purge old request ids.
    void RunBatch(std::vector<Pending*>& batch) {
        auto c = pool_.Borrow();
        if (batch.size() == 1 || !RunPipeline(*c, batch)) {
            for (Pending* job : batch) RunAlone(*c, *job);
        }
        const auto n = static_cast<std::int64_t>(batch.size());
        const std::int64_t before = writes_.fetch_add(n);
        if (before / kPurgeEvery != (before + n) / kPurgeEvery) {
            const Result purge = Run(*c, kPurge, Params().Add(UnixNow() - kRequestIdSeconds));
            Check(*c, purge);
        }
    }

    bool RunPipeline(Connection& c, std::vector<Pending*>& batch) {
        // The same order in every batch, so that two batches lock the rows they share in the same
        // order instead of waiting on each other until the deadlock check.
        std::sort(batch.begin(), batch.end(), [](const Pending* a, const Pending* b) {
            return std::tie(a->q, a->key, a->uid, a->pid) < std::tie(b->q, b->key, b->uid, b->pid);
        });
        // Codes are drawn before the pipeline starts; one that cannot be drawn fails its own
        // registration only, run alone.
        std::vector<Params> params;
        params.reserve(batch.size());
        for (const Pending* job : batch) {
            if (job->q != kRegister) {
                params.push_back(job->params);
                continue;
            }
            const auto code = Draw(*job);
            if (!code) return false;
            params.push_back(RegisterParams(*job, *code));
        }
        if (PQenterPipelineMode(c.pg) != 1) return false;
        bool sent = true;
        for (std::size_t i = 0; i < batch.size() && sent; ++i) {
            const auto values = params[i].Pointers();
            const std::string name = std::to_string(batch[i]->q);
            sent = PQsendQueryPrepared(c.pg, name.c_str(), params[i].Count(), values.data(), nullptr, nullptr,
                                       0) == 1;
        }
        sent = sent && PQpipelineSync(c.pg) == 1;
        std::vector<std::optional<Registration>> registrations;
        std::vector<std::optional<Outcome>> outcomes;
        bool ok = sent;
        if (sent) {
            for (std::size_t i = 0; i < batch.size() && PQstatus(c.pg) == CONNECTION_OK; ++i) {
                const Result r(PQgetResult(c.pg));
                if (r.Status() == PGRES_TUPLES_OK && r.Rows() == 1) {
                    registrations.push_back(batch[i]->q == kRegister ? std::optional(Registered(r))
                                                                     : std::nullopt);
                    outcomes.push_back(static_cast<Outcome>(r.Int(0, 0)));
                } else {
                    ok = false;
                }
                while (PGresult* rest = PQgetResult(c.pg))
                    PQclear(rest);  // the end of this statement's results
            }
            // The sync point, read once the transaction has committed (or rolled back).
            const Result sync(PQgetResult(c.pg));
            ok = ok && sync.Status() == PGRES_PIPELINE_SYNC && outcomes.size() == batch.size();
        }
        if (PQexitPipelineMode(c.pg) != 1 || PQstatus(c.pg) != CONNECTION_OK) {
            PQreset(c.pg);
            if (PQpipelineStatus(c.pg) != PQ_PIPELINE_OFF) PQexitPipelineMode(c.pg);
            std::string error;
            if (PQstatus(c.pg) != CONNECTION_OK || !Prepare(c, &error)) {
                failures_.Report("the connection broke and cannot be re-opened: " +
                                 (error.empty() ? OneLine(PQerrorMessage(c.pg)) : error));
            }
            return false;
        }
        if (!ok) return false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->registration = std::move(registrations[i]);
            batch[i]->outcome = outcomes[i];
        }
        return true;
    }

    bool Connect(Connection& c, std::string* error) {
        c.pg = PQconnectdb(url_.c_str());
        // The error text is stored in the connection object, so it can be read although connecting
        // failed.
        if (PQstatus(c.pg) != CONNECTION_OK) {
            if (error) *error = "cannot connect to PostgreSQL: " + OneLine(PQerrorMessage(c.pg));
            return false;
        }
        return true;
    }

    // Runs a prepared statement. A connection that broke (server restart, network) is re-opened and
    // the statement tried once more.
    PGresult* RunRaw(Connection& c, Query q, const Params& params) {
        // The pointers refer to params, which the caller keeps alive through both tries.
        const auto values = params.Pointers();
        const std::string name = std::to_string(q);
        PGresult* r = PQexecPrepared(c.pg, name.c_str(), params.Count(), values.data(), nullptr, nullptr, 0);
        // An error on a healthy connection, such as a constraint violation, is returned unchanged;
        // RegisterDevice depends on seeing its SQLSTATE.
        if (PQstatus(c.pg) == CONNECTION_OK) return r;
        PQclear(r);
        // Reconnects inside the same PGconn, so the pool's object stays valid, but the new session
        // has no prepared statements until Prepare has run.
        PQreset(c.pg);
        std::string error;
        if (PQstatus(c.pg) != CONNECTION_OK || !Prepare(c, &error)) {
            // error is still empty when the reset itself failed, and the message then comes from
            // the connection; otherwise Prepare has filled it.
            failures_.Report("the connection broke and cannot be re-opened: " +
                             (error.empty() ? OneLine(PQerrorMessage(c.pg)) : error));
        }
        // Also reached when re-opening failed: the call then yields a failed result, which callers
        // handle through Check like other errors.
        return PQexecPrepared(c.pg, name.c_str(), params.Count(), values.data(), nullptr, nullptr, 0);
    }
    // Result cannot be copied; returning it as a temporary constructs it directly in the caller's
    // variable.
    Result Run(Connection& c, Query q, const Params& params) { return Result(RunRaw(c, q, params)); }

    // Reports a failed result.
    bool Check(Connection& c, const Result& r) {
        if (r.Ok()) return true;
        // The text belongs to the connection and the next statement replaces it, so call Check
        // before running something else on c.
        failures_.Report(OneLine(PQerrorMessage(c.pg)));
        return false;
    }

    // A write that answers one outcome.
    std::optional<Outcome> Single(Query q, std::int64_t uid, std::string_view key, Params params) {
        Pending job;
        job.q = q;
        job.uid = uid;
        job.key = key;
        job.params = std::move(params);
        Submit(job);
        return job.outcome;
    }

    std::string url_;
    std::atomic<std::int64_t> writes_{0};
    ConnectionPool<Connection> pool_;
    std::mutex queueMutex_;
    std::deque<Pending*> queue_;  // writes waiting for a batch
    int batches_ = 0;             // batches running
    int maxBatches_ = 1;
};

}  // namespace

// Returns a storage that is connected and has its schema, or null with the reason in error when
// error is given.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, int connections, std::string* error) {
    // Pooled connections are used from several threads, which libpq supports only when built for
    // it.
    if (PQisthreadsafe() == 0) {
        if (error) *error = "this libpq is built without thread support";
        return nullptr;
    }
    auto storage = std::make_unique<PostgresStorage>();
    // At least one connection is needed: with zero, the loop in Open would not run, and it would
    // report success with no schema and an empty pool.
    if (!storage->Open(url, std::max(1, connections), error)) return nullptr;
    return storage;
}

}  // namespace server
