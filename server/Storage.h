#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The server's records behind one interface, so that one SQLite file serves a single process and a
// shared PostgreSQL database serves several behind a load balancer. Every text reaches the
// database as a bound parameter. Each operation is atomic on its own; the ones that must hold under
// concurrent requests (one user per device, one code per player, one collect per friend) rest on
// unique keys and conditional updates in the database, not on locks in this process. Thread-safe.
// Operations answer nothing when the database failed (logged).
// How many fresh invite codes a registration tries before giving up (a code may already be taken).
inline constexpr int kInviteCodeAttempts = 16;
// Seconds since the Unix epoch: the time every back end stores.
std::int64_t UnixNow();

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
    // The user of device `did` in product `pid`, created on first sight with a fresh unique code from
    // `newCode` (called again when a code is taken); its session token hash becomes `tokenHash`.
    virtual std::optional<User> RegisterDevice(int pid, std::string_view did, std::string_view tokenHash,
                                               const std::function<std::string()>& newCode) = 0;

    enum class Auth { Ok, UnknownUser, BadToken };
    // Whether `tokenHash` is the current token hash of user `uid` of product `pid`.
    virtual std::optional<Auth> Authenticate(std::int64_t uid, int pid, std::string_view tokenHash) = 0;

    virtual bool AddMail(std::int64_t uid, int pid, int type, std::string_view content) = 0;

    enum class UseCode { Ok, UnknownCode, OwnCode, AlreadyUsed };
    // User `uid` uses invite code `code`: at most once per user, never the user's own code.
    virtual std::optional<UseCode> UseInviteCode(std::int64_t uid, int pid, std::string_view code) = 0;

    struct Friend {
        std::int64_t cid = 0;  // the invite's id
        std::string username;
        bool collected = false;
    };
    struct Friends {
        std::vector<Friend> friends;  // oldest first, at most `limit`
        std::int64_t collected = 0;   // rewards received so far
    };
    virtual std::optional<Friends> FriendList(std::int64_t uid, std::size_t limit) = 0;

    enum class Collect { Ok, UnknownFriend, AlreadyCollected };
    // The reward for invite `cid` of inviter `uid`, once: of any number of concurrent calls exactly
    // one answers Ok.
    virtual std::optional<Collect> CollectReward(std::int64_t uid, std::int64_t cid) = 0;

    struct Mail {
        std::int64_t uid = 0;
        int type = 0;
        std::string content;
    };
    // The newest mails, newest first (operators and tests).
    virtual std::optional<std::vector<Mail>> RecentMails(std::size_t limit) = 0;

    // "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;
};

// `db` is a postgresql:// (or postgres://) address, or the path of a SQLite file ("sqlite:" prefix
// optional). `connections` bounds the pool. Nothing, with the reason in *error, when the database
// cannot be opened or prepared.
std::unique_ptr<Storage> OpenStorage(const std::string& db, int connections, std::string* error);
// The address with any password replaced by "***", for logs.
std::string RedactDatabase(const std::string& db);

}  // namespace server
