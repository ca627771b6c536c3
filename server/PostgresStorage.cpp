#include "server/PostgresStorage.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

#include "engine/core/Log.h"
#include "server/ConnectionPool.h"
#include "server/Security.h"

namespace server {
namespace {

using engine::Cat;
using engine::Log;

// Several server processes may start at once against one database: the schema is made under an
// advisory lock so that their CREATE ... IF NOT EXISTS do not race.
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
CREATE TABLE IF NOT EXISTS mails (
  id BIGSERIAL PRIMARY KEY,
  uid BIGINT NOT NULL REFERENCES users(id),
  pid INTEGER NOT NULL,
  type INTEGER NOT NULL,
  content TEXT NOT NULL,
  created_at BIGINT NOT NULL);
COMMIT;
)sql";

// Prepared once per connection; the index is the statement's name.
enum Query { kRegister, kTokenOf, kAddMail, kUseCode, kCodeOwner, kFriends, kCollectedCount, kCollect, kInvite,
             kMails, kQueryCount };
constexpr const char* kSql[kQueryCount] = {
    "INSERT INTO users (pid, did, code, token_hash, created_at) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (pid, did) DO UPDATE SET token_hash = EXCLUDED.token_hash "
    "RETURNING id, COALESCE(name, 'Player ' || id), code, save_time, "
    "EXISTS (SELECT 1 FROM invites i WHERE i.invitee = users.id)",
    "SELECT token_hash FROM users WHERE id = $1 AND pid = $2",
    "INSERT INTO mails (uid, pid, type, content, created_at) VALUES ($1, $2, $3, $4, $5)",
    "INSERT INTO invites (inviter, invitee, created_at) "
    "SELECT u.id, $1::bigint, $3::bigint FROM users u WHERE u.code = $2 AND u.pid = $4::integer AND u.id <> $1::bigint "
    "ON CONFLICT (invitee) DO NOTHING",
    "SELECT id FROM users WHERE code = $1 AND pid = $2",
    "SELECT i.id, COALESCE(u.name, 'Player ' || u.id), i.collected, "
    "(SELECT COUNT(*) FROM invites c WHERE c.inviter = $1 AND c.collected = 1) "
    "FROM invites i JOIN users u ON u.id = i.invitee WHERE i.inviter = $1 ORDER BY i.id LIMIT $2",
    "SELECT COUNT(*) FROM invites WHERE inviter = $1 AND collected = 1",
    "UPDATE invites SET collected = 1, collected_at = $3 WHERE id = $1 AND inviter = $2 AND collected = 0",
    "SELECT collected FROM invites WHERE id = $1 AND inviter = $2",
    "SELECT uid, type, content FROM mails ORDER BY id DESC LIMIT $1",
};

std::string OneLine(const char* text) {
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    for (char& c : out) {
        if (c == '\n') c = ' ';
    }
    return out;
}

struct Connection {
    PGconn* pg = nullptr;
    ~Connection() {
        if (pg) PQfinish(pg);
    }
};

bool Prepare(Connection& c, std::string* error) {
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
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType Status() const { return PQresultStatus(r_); }
    bool Ok() const { return Status() == PGRES_TUPLES_OK || Status() == PGRES_COMMAND_OK; }
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
    }
    std::int64_t Int(int row, int column) const {
        const char* text = PQgetvalue(r_, row, column);
        std::int64_t value = 0;
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    }
    bool Bool(int row, int column) const { return PQgetvalue(r_, row, column)[0] == 't'; }
    std::int64_t Affected() const {
        const char* text = PQcmdTuples(r_);
        std::int64_t value = 0;
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    }
    std::string SqlState() const {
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

class Params {
  public:
    Params& Add(std::int64_t v) { return Add(std::to_string(v)); }
    Params& Add(std::string_view v) {
        texts_.emplace_back(v);
        return *this;
    }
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
    bool Open(const std::string& url, int connections, std::string* error) {
        url_ = url;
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

    std::optional<User> RegisterDevice(int pid, std::string_view did, std::string_view tokenHash,
                                       const std::function<std::string()>& newCode) override {
        auto c = pool_.Borrow();
        for (int attempt = 0; attempt < kInviteCodeAttempts; ++attempt) {
            const Result r = Run(*c, kRegister, Params().Add(pid).Add(did).Add(newCode()).Add(tokenHash).Add(UnixNow()));
            if (r.Status() == PGRES_FATAL_ERROR && r.SqlState() == "23505" && r.Constraint() == "users_code_key") {
                continue;  // the new code is taken: another draw
            }
            if (!Check(*c, r) || r.Rows() != 1) return std::nullopt;
            return User{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), r.Bool(0, 4), r.Int(0, 3)};
        }
        Log::Error("PostgresStorage: no free invite code after many draws");
        return std::nullopt;
    }

    std::optional<Auth> Authenticate(std::int64_t uid, int pid, std::string_view tokenHash) override {
        auto c = pool_.Borrow();
        const Result r = Run(*c, kTokenOf, Params().Add(uid).Add(pid));
        if (!Check(*c, r)) return std::nullopt;
        if (r.Rows() == 0) return Auth::UnknownUser;
        return SameHash(r.Text(0, 0), tokenHash) ? Auth::Ok : Auth::BadToken;
    }

    bool AddMail(std::int64_t uid, int pid, int type, std::string_view content) override {
        auto c = pool_.Borrow();
        const Result r = Run(*c, kAddMail, Params().Add(uid).Add(pid).Add(type).Add(content).Add(UnixNow()));
        return Check(*c, r);
    }

    std::optional<UseCode> UseInviteCode(std::int64_t uid, int pid, std::string_view code) override {
        auto c = pool_.Borrow();
        {
            const Result r = Run(*c, kUseCode, Params().Add(uid).Add(code).Add(UnixNow()).Add(pid));
            if (!Check(*c, r)) return std::nullopt;
            if (r.Affected() == 1) return UseCode::Ok;
        }
        // Nothing was inserted; the reason, for the reply.
        const Result owner = Run(*c, kCodeOwner, Params().Add(code).Add(pid));
        if (!Check(*c, owner)) return std::nullopt;
        if (owner.Rows() == 0) return UseCode::UnknownCode;
        return owner.Int(0, 0) == uid ? UseCode::OwnCode : UseCode::AlreadyUsed;
    }

    std::optional<Friends> FriendList(std::int64_t uid, std::size_t limit) override {
        auto c = pool_.Borrow();
        const Result r = Run(*c, kFriends, Params().Add(uid).Add(static_cast<std::int64_t>(limit)));
        if (!Check(*c, r)) return std::nullopt;
        Friends out;
        for (int row = 0; row < r.Rows(); ++row) {
            out.friends.push_back({r.Int(row, 0), r.Text(row, 1), r.Int(row, 2) != 0});
            out.collected = r.Int(row, 3);
        }
        if (r.Rows() == 0) {
            const Result count = Run(*c, kCollectedCount, Params().Add(uid));
            if (!Check(*c, count) || count.Rows() != 1) return std::nullopt;
            out.collected = count.Int(0, 0);
        }
        return out;
    }

    std::optional<Collect> CollectReward(std::int64_t uid, std::int64_t cid) override {
        auto c = pool_.Borrow();
        {
            // Under concurrent collects the row lock makes the others wait and then see collected = 1.
            const Result r = Run(*c, kCollect, Params().Add(cid).Add(uid).Add(UnixNow()));
            if (!Check(*c, r)) return std::nullopt;
            if (r.Affected() == 1) return Collect::Ok;
        }
        const Result r = Run(*c, kInvite, Params().Add(cid).Add(uid));
        if (!Check(*c, r)) return std::nullopt;
        return r.Rows() == 0 ? Collect::UnknownFriend : Collect::AlreadyCollected;
    }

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

  private:
    bool Connect(Connection& c, std::string* error) {
        c.pg = PQconnectdb(url_.c_str());
        if (PQstatus(c.pg) != CONNECTION_OK) {
            if (error) *error = "cannot connect to PostgreSQL: " + OneLine(PQerrorMessage(c.pg));
            return false;
        }
        return true;
    }

    // Runs a prepared statement. A connection that broke (server restart, network) is re-opened and
    // the statement tried once more.
    PGresult* RunRaw(Connection& c, Query q, const Params& params) {
        const auto values = params.Pointers();
        const std::string name = std::to_string(q);
        PGresult* r = PQexecPrepared(c.pg, name.c_str(), params.Count(), values.data(), nullptr, nullptr, 0);
        if (PQstatus(c.pg) == CONNECTION_OK) return r;
        PQclear(r);
        Log::Warning("PostgresStorage: the connection broke; reconnecting");
        PQreset(c.pg);
        std::string error;
        if (PQstatus(c.pg) != CONNECTION_OK || !Prepare(c, &error)) {
            Log::Error("PostgresStorage: cannot reconnect: " + (error.empty() ? OneLine(PQerrorMessage(c.pg)) : error));
        }
        return PQexecPrepared(c.pg, name.c_str(), params.Count(), values.data(), nullptr, nullptr, 0);
    }
    Result Run(Connection& c, Query q, const Params& params) { return Result(RunRaw(c, q, params)); }

    // Logs a failed result.
    static bool Check(Connection& c, const Result& r) {
        if (r.Ok()) return true;
        Log::Error("PostgresStorage: " + OneLine(PQerrorMessage(c.pg)));
        return false;
    }

    std::string url_;
    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, int connections, std::string* error) {
    if (PQisthreadsafe() == 0) {
        if (error) *error = "this libpq is built without thread support";
        return nullptr;
    }
    auto storage = std::make_unique<PostgresStorage>();
    if (!storage->Open(url, std::max(1, connections), error)) return nullptr;
    return storage;
}

}  // namespace server
