#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/Config.h"
#include "server/Storage.h"

namespace server {

struct Form;

// The reply codes: 0 is success; the game treats every other code as a refusal.
enum ReplyCode : int {
    kOk = 0,
    kBadForm = 1,          // a field missing, unknown, twice, or of a bad form
    kUnknownProduct = 2,   // "pid" is not this server's product
    kUnauthorised = 3,     // no such user, or the session token is not the user's
    kUnknownCode = 4,      // no user has this invite code
    kOwnCode = 5,          // the player's own code
    kCodeAlreadyUsed = 6,  // the player has used a code before
    kUnknownFriend = 7,    // no such invite of this user
    kAlreadyCollected = 8,
    kRateLimited = 9,
    kServerError = 10,
    kTooLarge = 11,
    kNotFound = 12,         // no such endpoint or method
    kBadRequestId = 13,     // "rid" is not 32 hex digits
    kRequestIdReused = 14,  // "rid" came before with another request of this user
    kTooManyGuesses = 15,   // too many wrong invite codes from this user this hour
    kInviterFull = 16,      // the code's owner has had the most invites credited today
    kTooManyAccounts = 17,  // too many new accounts from this address this hour
    kBusy = 18,             // too many connections, or the server is stopping (the HTTP layer's)
};

// What each endpoint means, apart from HTTP: form in, JSON reply out. Thread-safe.
//
// "proinfo" (pid): the switches of the config file. "userinfo" (pid, did): the user of the device,
// created with a unique invite code on first sight, and a new session token that every per-user
// request must carry as the extra field "token" (a user id alone proves nothing). "addmail" (uid,
// pid, content, type, token), "friend" (uid, pid, token, optional page), "checkcode" (uid, pid, code,
// token, optional rid), "use" (uid, pid, cid, token, optional rid). A rid (32 hex digits) makes a
// retry of checkcode or use answer what the first try answered, without a second effect.
class GameService {
  public:
    struct Reply {
        int status = 200;      // HTTP status
        nlohmann::json body;   // always an object with an integer "code"
        std::int64_t uid = 0;  // the user the request was for, when known (access log)
        int Code() const { return body.value("code", -1); }
    };

    GameService(Storage& storage, ServerConfig config, Limits limits = {});

    // `endpoint` is the last part of the path ("proinfo", "friend", ...); `form` the request body;
    // `address` the client's address (new accounts are counted per address).
    Reply Handle(std::string_view endpoint, std::string_view form, std::string_view address);
    static Reply Error(int code, int status);
    bool DatabaseAnswers() { return storage_.Ping(); }
    std::int64_t DatabaseErrors() const { return storage_.Failures(); }

  private:
    Reply Proinfo(const Form& form);
    Reply Userinfo(const Form& form, std::string_view address);
    Reply AddMail(const Form& form, const Session& s);
    Reply Friends(const Form& form, const Session& s);
    Reply CheckCode(const Form& form, const Session& s, std::string_view rid);
    Reply Use(const Form& form, const Session& s, std::string_view rid);

    Storage& storage_;
    const ServerConfig config_;
    const Limits limits_;
};

}  // namespace server
