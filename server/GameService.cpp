/*
 * Turns an endpoint name and a form body into a status and a JSON reply. Handle checks the form
 * against the endpoint's row in kEndpoints and then the product id; per-user endpoints also need a
 * uid and a token, which become the Session handed to storage. The endpoint methods check their
 * own fields, call storage where they need it and translate its outcome through ReplyFor. They
 * rely on Handle's checks: a required field is dereferenced without a test, so they must not be
 * reached another way. Config and limits are const; what changes lives in storage.
 */
#include "server/GameService.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "server/Form.h"
#include "server/Security.h"

namespace server {
namespace {

using nlohmann::json;

// The fields each endpoint takes: all of `fields`, any of `optional`; anything else is refused.
struct Endpoint {
    std::string_view name;
    std::set<std::string_view> fields;
    std::set<std::string_view> optional;
    bool perUser;
};
// Handle finds rows by name, and its dispatch has to know each name too. A new per-user row
// without a branch there would end up in Use.
const Endpoint kEndpoints[] = {
    {"proinfo", {"pid"}, {}, false},
    {"userinfo", {"pid", "did"}, {}, false},
    {"addmail", {"uid", "pid", "content", "type", "token"}, {}, true},
    {"friend", {"uid", "pid", "token"}, {"page"}, true},
    {"checkcode", {"uid", "pid", "code", "token"}, {"rid"}, true},
    {"use", {"uid", "pid", "cid", "token"}, {"rid"}, true},
};

GameService::Reply Ok(json body = json::object()) {
    body["code"] = kOk;
    return {200, std::move(body), 0};
}

// Refusals under the game's rules go out with HTTP 200 and a nonzero code; a caller passes another
// status where HTTP has a fitting one, as with 403 or 429.
GameService::Reply Refuse(int code, int status = 200) {
    return {status, json{{"code", code}}, 0};
}

GameService::Reply Failed() {
    return GameService::Error(kServerError, 500);
}

// The reply for a storage outcome.
GameService::Reply ReplyFor(Outcome outcome) {
    // An unknown user and a wrong token get the same reply, so the answer does not tell which user
    // ids exist. There is no default label, so compilers can warn about an outcome left out.
    switch (outcome) {
        case Outcome::Ok:
            return Ok();
        case Outcome::UnknownUser:
        case Outcome::BadToken:
            return Refuse(kUnauthorised, 403);
        case Outcome::UnknownCode:
            return Refuse(kUnknownCode);
        case Outcome::OwnCode:
            return Refuse(kOwnCode);
        case Outcome::AlreadyUsed:
            return Refuse(kCodeAlreadyUsed);
        case Outcome::TooManyGuesses:
            return Refuse(kTooManyGuesses, 429);
        case Outcome::InviterFull:
            return Refuse(kInviterFull);
        case Outcome::UnknownFriend:
            return Refuse(kUnknownFriend);
        case Outcome::AlreadyCollected:
            return Refuse(kAlreadyCollected);
        case Outcome::RequestIdReused:
            return Refuse(kRequestIdReused);
        case Outcome::TooManyAccounts:
            return Refuse(kTooManyAccounts, 429);
    }
    engine::Log::Error("GameService: an outcome the service does not know");
    return Failed();
}

}  // namespace

GameService::GameService(Storage& storage, ServerConfig config, Limits limits)
    : storage_(storage), config_(std::move(config)), limits_(limits) {}

GameService::Reply GameService::Error(int code, int status) {
    return {status, json{{"code", code}}, 0};
}

GameService::Reply GameService::Handle(std::string_view endpoint, std::string_view body,
                                       std::string_view address) {
    const Endpoint* rule = nullptr;
    for (const Endpoint& e : kEndpoints) {
        if (e.name == endpoint) rule = &e;
    }
    if (!rule) return Error(kNotFound, 404);

    const auto form = Form::Parse(body, nullptr);
    if (!form) return Error(kBadForm, 400);
    // Form::Parse refuses a repeated field, so counting is enough to prove that the required ones
    // are there. For "friend", uid, pid, token and page give 3 of 3 and pass; without token it is
    // 2 and the form is refused.
    std::size_t required = 0;
    for (const auto& [name, value] : form->fields) {
        if (rule->fields.count(name)) {
            ++required;
        } else if (!rule->optional.count(name)) {
            return Error(kBadForm, 400);
        }
    }
    if (required != rule->fields.size()) return Error(kBadForm, 400);
    const auto pid = field::SmallNumber(*form->Find("pid"), 999'999'999);
    if (!pid) return Error(kBadForm, 400);
    if (*pid != config_.pid) return Error(kUnknownProduct, 400);
    if (!rule->perUser) return endpoint == "proinfo" ? Proinfo(*form) : Userinfo(*form, address);

    const auto uid = field::PositiveId(*form->Find("uid"));
    const std::string& token = *form->Find("token");
    if (!uid || !field::Token(token)) return Error(kBadForm, 400);
    std::string rid;
    // Endpoints that do not list rid have refused it above. An absent rid stays an empty string; a
    // malformed one is refused with the uid already set, so the access log can name the user.
    if (const std::string* given = form->Find("rid")) {
        const auto checked = field::RequestId(*given);
        if (!checked) {
            Reply refused = Error(kBadRequestId, 400);
            refused.uid = *uid;
            return refused;
        }
        rid = *checked;
    }
    // Storage gets the hash, not the token. Userinfo registers sessions with the same HashToken,
    // and the two must stay alike or no session would match.
    const std::string hash = HashToken(token);
    const Session session{*uid, *pid, hash};
    Reply reply = endpoint == "addmail"     ? AddMail(*form, session)
                  : endpoint == "friend"    ? Friends(*form, session)
                  : endpoint == "checkcode" ? CheckCode(*form, session, rid)
                                            : Use(*form, session, rid);
    reply.uid = *uid;
    return reply;
}

GameService::Reply GameService::Proinfo(const Form&) {
    return Ok({{"open", config_.open},
               {"open1", config_.open1},
               {"open2", config_.open2},
               {"open3", config_.open3},
               {"open4", config_.open4},
               {"open9", config_.open9}});
}

GameService::Reply GameService::Userinfo(const Form& form, std::string_view address) {
    const std::string& did = *form.Find("did");
    if (!field::DeviceId(did)) return Error(kBadForm, 400);
    // Made anew on each call; the plain token leaves in the reply, while its hash goes to storage.
    const std::string token = NewToken();
    const auto registered =
        storage_.RegisterDevice(config_.pid, did, HashToken(token), address, limits_, &NewInviteCode);
    if (!registered) return Failed();
    if (registered->outcome != Outcome::Ok) return ReplyFor(registered->outcome);
    const Storage::User& user = registered->user;
    if (user.id > 2147483647) {
        engine::Log::Error("GameService: user ids have outgrown what the game can hold");
        return Failed();
    }
    Reply reply = Ok({{"info",
                       {{"userId", user.id},
                        {"name", user.name},
                        {"code", user.code},
                        {"white", config_.white.count(user.id) != 0},
                        {"isuse", user.usedCode},
                        {"savetime", user.saveTime},
                        {"token", token}}}});
    // Handle returns this reply as it is and sets the uid for per-user endpoints only.
    reply.uid = user.id;
    return reply;
}

GameService::Reply GameService::AddMail(const Form& form, const Session& s) {
    const std::string& content = *form.Find("content");
    const auto type = field::SmallNumber(*form.Find("type"), 999);
    if (!type || !field::MailText(content)) return Error(kBadForm, 400);
    const auto outcome = storage_.AddMail(s, *type, content);
    return outcome ? ReplyFor(*outcome) : Failed();
}

GameService::Reply GameService::Friends(const Form& form, const Session& s) {
    // Without a page field, page 0 is asked for. The page size passed below is at least 1 even if
    // the limits say 0 or less.
    int page = 0;
    if (const std::string* given = form.Find("page")) {
        const auto number = field::SmallNumber(*given, 1'000'000);
        if (!number) return Error(kBadForm, 400);
        page = *number;
    }
    const auto list = storage_.FriendList(s, static_cast<std::size_t>(page),
                                          static_cast<std::size_t>(std::max(1, limits_.friendsPerPage)));
    if (!list) return Failed();
    if (list->outcome != Outcome::Ok) return ReplyFor(list->outcome);
    json friends = json::array();
    for (const auto& f : list->friends) {
        friends.push_back({{"username", f.username}, {"status", f.collected ? 1 : 0}, {"cid", f.cid}});
    }
    return Ok(
        {{"friends", std::move(friends)}, {"count", list->collected}, {"page", page}, {"more", list->more}});
}

GameService::Reply GameService::CheckCode(const Form& form, const Session& s, std::string_view rid) {
    // The code is passed on in upper case: "ab12cd34" is looked up as "AB12CD34". A malformed one
    // is refused before storage is asked.
    const auto code = field::InviteCode(*form.Find("code"));
    if (!code) return Error(kBadForm, 400);
    const auto outcome = storage_.UseInviteCode(s, *code, rid, limits_);
    return outcome ? ReplyFor(*outcome) : Failed();
}

GameService::Reply GameService::Use(const Form& form, const Session& s, std::string_view rid) {
    const auto cid = field::PositiveId(*form.Find("cid"));
    if (!cid) return Error(kBadForm, 400);
    const auto outcome = storage_.CollectReward(s, *cid, rid);
    return outcome ? ReplyFor(*outcome) : Failed();
}

}  // namespace server
