#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/FailureLog.h"

namespace server {

// The server's records behind one interface, so that one SQLite file serves a single process and a
// shared PostgreSQL database serves several behind a load balancer. Every text reaches the
// database as a bound parameter. Each operation is atomic on its own; the ones that must hold under
// concurrent requests (one user per device, one code per player, one collect per friend, limits and
// request ids) rest on unique keys and conditional updates in the database, not on state in this
// process, so that several processes can share one database. Thread-safe. Operations answer nothing
// when the database failed (logged, at most a line per interval); a write that did not commit is
// never reported as done.
// How many fresh invite codes a registration tries before giving up (a code may already be taken).
inline constexpr int kInviteCodeAttempts = 16;
// Seconds since the Unix epoch: the time every back end stores.
std::int64_t UnixNow();

// What the per-user operations answer. Stored by number with request ids: never renumber.
enum class Outcome : int {
    Ok = 0,
    UnknownUser = 1,  // no such user in this product
    BadToken = 2,     // the session token is not the user's
    UnknownCode = 3,
    OwnCode = 4,
    AlreadyUsed = 5,     // the user has used a code before
    TooManyGuesses = 6,  // too many wrong codes from this user this hour
    InviterFull = 7,     // the code's owner has had the most invites credited today
    UnknownFriend = 8,
    AlreadyCollected = 9,
    RequestIdReused = 10,  // the request id came before with another request
    TooManyAccounts = 11,  // too many new accounts from this address this hour
};

// Limits kept in the database, so that every replica counts the same.
struct Limits {
    int guessesPerHour = 10;   // wrong invite codes per user and hour
    int invitesPerDay = 20;    // invites credited per inviter and day
    int accountsPerHour = 20;  // new accounts per address and hour (carriers put many players behind one)
    int friendsPerPage = 500;  // invites per page of the friend list
};

// Who a per-user request says it is; every per-user operation checks it in the same step.
struct Session {
    std::int64_t uid = 0;
    int pid = 0;
    std::string_view tokenHash;
};

// How long the answer to a request id is kept, at least.
inline constexpr std::int64_t kRequestIdSeconds = 2 * 86400;

class Storage {
  public:
    virtual ~Storage() = default;

    struct User {
        std::int64_t id = 0;
        std::string name;
        std::string code;  // the user's own invite code
        bool usedCode = false;
        std::int64_t saveTime = 0;
    };
    struct Registration {
        Outcome outcome = Outcome::Ok;  // Ok or TooManyAccounts
        User user;
    };
    // The user of device `did` in product `pid`, created on first sight with a fresh unique code from
    // `newCode` (called again when a code is taken) unless `address` has made limits.accountsPerHour
    // accounts this hour; its session token hash becomes `tokenHash`.
    virtual std::optional<Registration> RegisterDevice(int pid, std::string_view did,
                                                       std::string_view tokenHash, std::string_view address,
                                                       const Limits& limits,
                                                       const std::function<std::string()>& newCode) = 0;

    virtual std::optional<Outcome> AddMail(const Session& s, int type, std::string_view content) = 0;

    // The user uses invite code `code`: at most once per user, never the user's own code, within the
    // limits. With a request id `rid` (empty: none) the outcome is stored with the effect, and the
    // same request with the same rid gets it again without a second effect.
    virtual std::optional<Outcome> UseInviteCode(const Session& s, std::string_view code,
                                                 std::string_view rid, const Limits& limits) = 0;

    struct Friend {
        std::int64_t cid = 0;  // the invite's id
        std::string username;
        bool collected = false;
    };
    struct Friends {
        Outcome outcome = Outcome::Ok;
        std::vector<Friend> friends;  // uncollected first, then collected, oldest first in each
        bool more = false;            // a further page exists
        std::int64_t collected = 0;   // rewards received so far
    };
    virtual std::optional<Friends> FriendList(const Session& s, std::size_t page, std::size_t pageSize) = 0;

    // The reward for invite `cid` of the user, once: of any number of concurrent calls exactly one
    // answers Ok. `rid` as for UseInviteCode.
    virtual std::optional<Outcome> CollectReward(const Session& s, std::int64_t cid,
                                                 std::string_view rid) = 0;

    struct Mail {
        std::int64_t uid = 0;
        int type = 0;
        std::string content;
    };
    // The newest mails, newest first (operators and tests).
    virtual std::optional<std::vector<Mail>> RecentMails(std::size_t limit) = 0;

    // Whether the database answers now (GET /healthz).
    virtual bool Ping() = 0;

    // "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;

    // Failed database operations so far (each logged, at most a line per interval).
    std::int64_t Failures() const { return failures_.Count(); }

  protected:
    explicit Storage(const char* source) : failures_(source) {}
    FailureLog failures_;
};

// `db` is a postgresql:// (or postgres://) address, or the path of a SQLite file ("sqlite:" prefix
// optional). `connections` bounds the pool. Nothing, with the reason in *error, when the database
// cannot be opened or prepared.
std::unique_ptr<Storage> OpenStorage(const std::string& db, int connections, std::string* error);
// The address with any password replaced by "***", for logs.
std::string RedactDatabase(const std::string& db);

}  // namespace server
