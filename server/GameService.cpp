#include "server/GameService.h"

#include <set>

#include "engine/core/Log.h"
#include "server/Form.h"
#include "server/Security.h"

namespace server {
namespace {

using nlohmann::json;

// The fields each endpoint takes, all required; anything else in the form is refused.
struct Endpoint {
    std::string_view name;
    std::set<std::string_view> fields;
    bool perUser;
};
const Endpoint kEndpoints[] = {
    {"proinfo", {"pid"}, false},
    {"userinfo", {"pid", "did"}, false},
    {"addmail", {"uid", "pid", "content", "type", "token"}, true},
    {"friend", {"uid", "pid", "token"}, true},
    {"checkcode", {"uid", "pid", "code", "token"}, true},
    {"use", {"uid", "pid", "cid", "token"}, true},
};

GameService::Reply Ok(json body = json::object()) {
    body["code"] = kOk;
    return {200, std::move(body), 0};
}

GameService::Reply Refuse(int code) {
    return {200, json{{"code", code}}, 0};
}

GameService::Reply Failed() {
    return GameService::Error(kServerError, 500);
}

}  // namespace

GameService::GameService(Storage& storage, ServerConfig config) : storage_(storage), config_(std::move(config)) {}

GameService::Reply GameService::Error(int code, int status) {
    return {status, json{{"code", code}}, 0};
}

GameService::Reply GameService::Handle(std::string_view endpoint, std::string_view body) {
    const Endpoint* rule = nullptr;
    for (const Endpoint& e : kEndpoints) {
        if (e.name == endpoint) rule = &e;
    }
    if (!rule) return Error(kNotFound, 404);

    const auto form = Form::Parse(body, nullptr);
    if (!form || form->fields.size() != rule->fields.size()) return Error(kBadForm, 400);
    for (const auto& [name, value] : form->fields) {
        if (!rule->fields.count(name)) return Error(kBadForm, 400);
    }
    const auto pid = field::SmallNumber(*form->Find("pid"), 999'999'999);
    if (!pid) return Error(kBadForm, 400);
    if (*pid != config_.pid) return Error(kUnknownProduct, 400);
    if (!rule->perUser) return endpoint == "proinfo" ? Proinfo(*form) : Userinfo(*form);

    const auto uid = field::PositiveId(*form->Find("uid"));
    const std::string& token = *form->Find("token");
    if (!uid || !field::Token(token)) return Error(kBadForm, 400);
    const auto auth = storage_.Authenticate(*uid, *pid, HashToken(token));
    if (!auth) return Failed();
    if (*auth != Storage::Auth::Ok) {
        Reply refused = Error(kUnauthorised, 403);
        refused.uid = *uid;
        return refused;
    }
    Reply reply = endpoint == "addmail"     ? AddMail(*form, *uid, *pid)
                  : endpoint == "friend"    ? Friends(*uid)
                  : endpoint == "checkcode" ? CheckCode(*form, *uid, *pid)
                                            : Use(*form, *uid);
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

GameService::Reply GameService::Userinfo(const Form& form) {
    const std::string& did = *form.Find("did");
    if (!field::DeviceId(did)) return Error(kBadForm, 400);
    const std::string token = NewToken();
    const auto user = storage_.RegisterDevice(config_.pid, did, HashToken(token), &NewInviteCode);
    if (!user) return Failed();
    if (user->id > 2147483647) {
        engine::Log::Error("GameService: user ids have outgrown what the game can hold");
        return Failed();
    }
    Reply reply = Ok({{"info",
                       {{"userId", user->id},
                        {"name", user->name},
                        {"code", user->code},
                        {"white", config_.white.count(user->id) != 0},
                        {"isuse", user->usedCode},
                        {"savetime", user->saveTime},
                        {"token", token}}}});
    reply.uid = user->id;
    return reply;
}

GameService::Reply GameService::AddMail(const Form& form, std::int64_t uid, int pid) {
    const std::string& content = *form.Find("content");
    const auto type = field::SmallNumber(*form.Find("type"), 999);
    if (!type || !field::MailText(content)) return Error(kBadForm, 400);
    return storage_.AddMail(uid, pid, *type, content) ? Ok() : Failed();
}

GameService::Reply GameService::Friends(std::int64_t uid) {
    const auto list = storage_.FriendList(uid, kMaxFriends);
    if (!list) return Failed();
    json friends = json::array();
    for (const auto& f : list->friends) {
        friends.push_back({{"username", f.username}, {"status", f.collected ? 1 : 0}, {"cid", f.cid}});
    }
    return Ok({{"friends", std::move(friends)}, {"count", list->collected}});
}

GameService::Reply GameService::CheckCode(const Form& form, std::int64_t uid, int pid) {
    const auto code = field::InviteCode(*form.Find("code"));
    if (!code) return Error(kBadForm, 400);
    const auto result = storage_.UseInviteCode(uid, pid, *code);
    if (!result) return Failed();
    switch (*result) {
        case Storage::UseCode::Ok: return Ok();
        case Storage::UseCode::UnknownCode: return Refuse(kUnknownCode);
        case Storage::UseCode::OwnCode: return Refuse(kOwnCode);
        case Storage::UseCode::AlreadyUsed: return Refuse(kCodeAlreadyUsed);
    }
    return Failed();
}

GameService::Reply GameService::Use(const Form& form, std::int64_t uid) {
    const auto cid = field::PositiveId(*form.Find("cid"));
    if (!cid) return Error(kBadForm, 400);
    const auto result = storage_.CollectReward(uid, *cid);
    if (!result) return Failed();
    switch (*result) {
        case Storage::Collect::Ok: return Ok();
        case Storage::Collect::UnknownFriend: return Refuse(kUnknownFriend);
        case Storage::Collect::AlreadyCollected: return Refuse(kAlreadyCollected);
    }
    return Failed();
}

}  // namespace server
