#include "net/HttpManager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "core/PlayState.h"
#include "core/Catalogue.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/RestoreBounds.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Device.h"
#include "engine/services/Printable.h"

namespace net {

using engine::Cat;
using engine::Log;
namespace keys = core::PrefKeys;

namespace {

// The first manager constructed takes this slot and gives it up in its destructor. The reset below
// acts on this one alone; managers built while it is taken are not reset.
HttpManager* gInstance = nullptr;

// A fresh start forgets the requests in flight, the listeners and the address.
const bool kReset = engine::ProcessState::Register([] {
    if (!gInstance) return;
    gInstance->DropRequests();
    gInstance->SetServerAddress("");
    gInstance->ReqComplete = nullptr;
    gInstance->onToast.Clear();
    gInstance->onRestored.Clear();
});

// `fn` wrapped so that it does nothing once `owner` is destroyed; unchanged without an owner.
template <class... Args>
std::function<void(Args...)> BindToOwner(const engine::Object* owner, std::function<void(Args...)> fn) {
    if (!owner || !fn) return fn;
    // The reference is tested at the moment of the call, not when the wrapper is made, so an owner
    // destroyed while the request is in flight silences the callback.
    return [ref = engine::Ref<const engine::Object>(owner), fn = std::move(fn)](Args... args) {
        if (ref) fn(args...);
    };
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char above 0x7f can be; hence
    // the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A reply body for the log, with the session token blanked (the log is no place for a credential).
std::string BodyForLog(const std::string& body) {
    // A cheap text search first: a body without the quoted key is logged as it came, without being
    // parsed and written out again.
    if (body.find("\"token\"") == std::string::npos) return engine::Printable(body, 1000);
    nlohmann::json tree = nlohmann::json::parse(body, nullptr, false);
    // Text that does not parse cannot be blanked key by key, so its size is logged in place of its
    // content.
    if (tree.is_discarded()) return "(a reply of " + std::to_string(body.size()) + " bytes, not JSON)";
    // Walks objects and arrays at any depth. A lambda cannot name itself, so it receives itself as
    // `self` for the recursion.
    const auto blank = [](auto& self, nlohmann::json& node) -> void {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it.key() == "token") {
                    it.value() = "***";
                } else {
                    self(self, it.value());
                }
            }
        } else if (node.is_array()) {
            for (auto& child : node) self(self, child);
        }
    };
    blank(blank, tree);
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw, and logging would then break the handling of the reply.
    return engine::Printable(tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 1000);
}

void CallComplete(const std::function<void()>& complete) {
    // A copy: the callback may replace itself.
    if (const auto fn = complete) fn();
}

}  // namespace

HttpManager& HttpManager::Instance() {
    static HttpManager manager(engine::WebClient::Main(), GameData::Instance());
    return manager;
}

// Both references are kept for the manager's lifetime, so the client and the data must outlive it.
HttpManager::HttpManager(engine::WebClient& client, GameData& data) : client_(client), data_(data) {
    if (!gInstance) gInstance = this;
}

HttpManager::~HttpManager() {
    if (gInstance == this) gInstance = nullptr;
}

void HttpManager::DropRequests() {
    requests_.clear();
}

std::string HttpManager::CheckServerAddress(std::string_view base) {
    // The empty text passes as valid because it is how a caller removes the server.
    if (base.empty()) return {};
    if (base.size() > 2048) return "is longer than 2048 characters";
    for (const char c : base) {
        const auto u = static_cast<unsigned char>(c);
        // Leaves the range 0x21 to 0x7e. The lower-cased copy made next has the same length, so
        // offsets found in it also hold in `base`.
        if (u <= 0x20 || u >= 0x7f) return "contains spaces, control or non-ASCII characters";
    }
    const std::string lower = Lower(base);
    std::size_t hostStart = 0;
    if (lower.starts_with("http://")) {
        hostStart = 7;
    } else if (lower.starts_with("https://")) {
        hostStart = 8;
    } else {
        return "is not an http:// or https:// address";
    }
    if (base.find_first_of("?#") != std::string_view::npos) return "has a query or fragment";
    // Without a slash find gives npos, and min turns that into the end of the text. For
    // "host:8080/a" after the scheme, the authority is "host:8080" and the path plays no further
    // part in the checks.
    const std::size_t hostEnd = std::min(base.find('/', hostStart), base.size());
    const std::string_view authority = base.substr(hostStart, hostEnd - hostStart);
    if (authority.empty()) return "has no host";
    if (authority.find('@') != std::string_view::npos) return "carries a user name or password";
    std::optional<std::string_view> port;
    // An IPv6 host contains colons itself, so the port is looked for after the closing bracket:
    // "[::1]:80" leaves ":80" and thus port 80, while "[::1]" leaves nothing and has no port.
    if (authority.front() == '[') {  // an IPv6 literal
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return "has a bad IPv6 host";
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "has a bad port";
            port = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        if (colon == 0) return "has no host";
        port = authority.substr(colon + 1);
    }
    // `port` stays unset when there is no colon, which is fine, but is set and empty for "host:",
    // which is refused below.
    if (port) {
        int value = 0;
        for (const char c : *port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return "has a bad port";
            value = value * 10 + (c - '0');
            // Checked after each digit, so `value` cannot overflow however long the text is: it is
            // at most 65535 * 10 + 9 before the test. "70000" passes 7, 70, 700 and 7000 and is
            // refused at 70000; "0080" is accepted as 80.
            if (value > 65535) return "has a bad port";
        }
        if (port->empty() || value == 0) return "has a bad port";
    }
    return {};
}

bool HttpManager::SetServerAddress(std::string_view base, std::string* error) {
    // The check comes before any member is touched, so a refused address leaves the previous
    // server in use.
    if (const std::string reason = CheckServerAddress(base); !reason.empty()) {
        const std::string message = Cat("game server address '", engine::Printable(base, 120), "' ", reason);
        Log::Error("HttpManager: " + message);
        if (error) *error = message;
        return false;
    }
    // Trailing slashes go so that the version path is joined by exactly one: a base ending in
    // "/game/" gives "/game/v1/api/".
    std::string trimmed(base);
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    // Reached with the empty base alone, since an address that passed the check has a scheme and a
    // host. Clearing the first address is what makes HasServer false.
    if (trimmed.empty()) {
        webUrl1_.clear();
        webUrl2_.clear();
        return true;
    }
    webUrl1_ = trimmed + "/v1/api/";
    webUrl2_ = trimmed + "/v2/api/";
    const std::string lower = Lower(trimmed);
    // This warns and nothing more: the address is already in use. Loopback hosts are left out
    // because their traffic stays on the machine.
    if (lower.starts_with("http://") && !lower.starts_with("http://127.") && !lower.starts_with("http://localhost") &&
        !lower.starts_with("http://[::1]")) {
        Log::Warning("HttpManager: the game server address is plain http; the device id and session token "
                     "travel unencrypted");
    }
    Log::Info("HttpManager: game server " + trimmed);
    return true;
}

bool HttpManager::StartUp() {
    if (!HasServer()) {
        Log::Info("HttpManager: no game server address is set; the start-up exchange is skipped");
        return false;
    }
    ReqVersion();
    return true;
}

// ---- sending and the retry handler ----

void HttpManager::SendRequest(const std::string& type, engine::WebFormFields data, SuccessFn onSucceeded,
                              FailFn onFailed) {
    auto request = std::make_unique<Request>();
    request->id = nextId_++;
    // The full address is fixed here, so the retries of this request go where its first try went
    // even if the server address is changed in between. "proinfo" is the one endpoint under the v1
    // path.
    request->url = (type == "proinfo" ? webUrl1_ : webUrl2_) + type;
    request->data = std::move(data);
    request->onSucceeded = std::move(onSucceeded);
    request->onFailed = std::move(onFailed);
    // The reference stays good after the move below, because the map takes over the pointer and
    // the object itself does not move. The entry must exist before Transmit, as OnEnded ignores an
    // id it cannot find.
    Request& r = *request;
    requests_.emplace(r.id, std::move(request));
    Log::Info("HttpManager: request " + r.url);
    Transmit(r);
}

// Sends the stored fields without moving them out, since a retry needs them again. The callback
// holds the id rather than the request, so an answer for a request that was dropped finds no entry
// and does nothing. A retry replaces the handle of the try before it.
void HttpManager::Transmit(Request& request) {
    // The form carries the device id and the session token: a redirect could hand them to another
    // host or drop them to plain http, so none is followed.
    request.handle = client_.PostForm(
        request.url, request.data,
        [this, id = request.id](const engine::WebResponse& response) { OnEnded(id, response); },
        {.redirects = engine::WebRedirects::Refuse});
}

void HttpManager::OnEnded(std::uint64_t id, const engine::WebResponse& response) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    switch (response.state) {
        case engine::WebState::Finished: {
            Log::Info("Request Finished Successfully!\n" + BodyForLog(response.body));
            // Taken out of the map before the callback runs: the callback may send new requests or
            // drop them all, and the function being executed must not be destroyed under it.
            const std::unique_ptr<Request> request = std::move(it->second);
            requests_.erase(it);
            if (request->onSucceeded) request->onSucceeded(response.body);
            return;
        }
        case engine::WebState::Error:
            Log::Error("Request Finished with Error! " + response.error + "\nNo Exception");
            break;
        case engine::WebState::Aborted:
            Log::Warning("Request Aborted!");
            break;
        case engine::WebState::ConnectionTimedOut:
            Log::Error("Connection Timed Out!");
            break;
        case engine::WebState::ProcessingTimedOut:
            Log::Error("Processing the request Timed Out!");
            break;
    }
    // The four transport failures, an abort among them, share the same retry count.
    Retry(id);
}

void HttpManager::Retry(std::uint64_t id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Request& r = *it->second;
    // `reqCount` counts the retries, not the tries. It is 0 when the first try fails, and the
    // failures at 0, 1 and 2 each send again; at the fourth failure it is 3, equal to kMaxTries -
    // 1, and the request ends.
    if (r.reqCount >= kMaxTries - 1) {
        // As on success, the entry leaves the map before its callback runs, so `onFailed` may
        // itself send or drop requests.
        const std::unique_ptr<Request> request = std::move(it->second);
        requests_.erase(it);
        if (request->onFailed) request->onFailed();
        return;
    }
    Log::Info(Cat("HttpManager: retrying ", r.url, ", reqCount ", r.reqCount));
    Transmit(r);
    ++r.reqCount;
}

// ---- operations ----

engine::WebFormFields HttpManager::UserFields(engine::WebFormFields extra) const {
    engine::WebFormFields fields = {{"uid", std::to_string(data_.UserId)}, {"pid", std::to_string(data_.ProductId)}};
    for (auto& field : extra) fields.push_back(std::move(field));
    // A user id read back from storage comes without a token, because the token is not stored; the
    // field is then left out rather than sent empty.
    if (!data_.SessionToken.empty()) fields.emplace_back("token", data_.SessionToken);
    return fields;
}

bool HttpManager::CheckUser(const char* operation) const {
    if (data_.UserId != 0) return true;
    Log::Info(Cat("HttpManager: ", operation, " skipped: no user id yet"));
    return false;
}

void HttpManager::Toast(const std::string& text) {
    Log::Info("HttpManager: toast '" + text + "'");
    onToast.Raise(text);
}

void HttpManager::ReqVersion() {
    // Shared by a transport failure, an unusable reply and a refusal. It ends the start-up
    // exchange, so the user data is not asked for.
    auto failed = [this] {
        data_.CashOpen = false;
        CallComplete(ReqComplete);
    };
    SendRequest(
        "proinfo", {{"pid", std::to_string(data_.ProductId)}},
        [this, failed](const std::string& body) {
            std::string error;
            const auto reply = ReadVersionReply(body, &error);
            if (!reply) {
                Log::Error("ReqVersion: the reply is unusable: " + error);
            } else if (!reply->Ok()) {
                Log::Warning(Cat("ReqVersion: the server answered code ", reply->code));
            } else {
                ApplyVersion(reply->data);
                // ReqComplete is not called on this path: ReqUserData calls it at its own end,
                // which keeps it to one call per exchange.
                ReqUserData();
                return;
            }
            failed();
        },
        failed);
}

void HttpManager::ApplyVersion(const VersionInfo& info) {
    data_.CashOpen = info.cashOpen;
    // The optional settings keep their present value when the reply does not carry them, unlike
    // the cash and invite switches, which are overwritten each time.
    if (info.rateLimitLevel) data_.RateLimitLevel = *info.rateLimitLevel;
    if (info.cashDoubleLimitLevel) data_.CashDoubleLimitLevel = *info.cashDoubleLimitLevel;
    if (info.interstitialAdArray) data_.InterstitialAdArray = *info.interstitialAdArray;
    data_.InviteOpen = info.inviteOpen;
    if (info.restore) {
        // Compared with the stored id because GameData's is filled later in the exchange, by
        // ReqUserData, and is still 0 on a fresh start. With no user stored the comparison is
        // against -1.
        const int stored = core::Prefs::GetInt(keys::kUserId, -1);
        if (info.restore->userId == stored) {
            ApplyRestore(*info.restore);
        } else {
            Log::Info(Cat("ReqVersion: the restore is for user ", info.restore->userId, ", not this one"));
        }
    }
}

void HttpManager::ApplyRestore(const RestoreData& r) {
    // A position the catalogue does not have would open an empty board: such a restore is dropped
    // whole rather than applied in part.
    if (catalogue_ && catalogue_->IsLoaded()) {
        const auto& chapters = catalogue_->Chapters();
        const bool exists = r.chapter < static_cast<int>(chapters.size()) &&
                            r.subChapter < static_cast<int>(chapters[r.chapter].parts.size()) &&
                            r.level < static_cast<int>(chapters[r.chapter].parts[r.subChapter].levels.size());
        if (!exists) {
            Log::Error(Cat("ReqVersion: the restore names chapter ", r.chapter, ", sub-chapter ", r.subChapter,
                           ", level ", r.level, ", which the catalogue does not have; nothing is restored"));
            return;
        }
    }
    if (!play_) {
        Log::Error("ReqVersion: no play state is installed; nothing is restored");
        return;
    }
    if (const std::string refusal = core::RestoreRefusal(r.coins, r.cash); !refusal.empty()) {
        Log::Error("ReqVersion: the restore is refused, nothing is restored: " + refusal);
        return;
    }
    core::RestoreChange change;
    change.coinsKnown = true;
    change.coinsBefore = play_->Coins();
    change.coinsAfter = r.coins;
    change.cashBefore = play_->Cash();
    change.cashAfter = r.cash;
    change.placeChanged = play_->Played() != core::LevelPosition{r.chapter, r.subChapter, r.level};
    play_->Restore({r.chapter, r.subChapter, r.level}, r.coins, r.cash);
    Log::Info(Cat("ReqVersion: restored chapter ", r.chapter, ", sub-chapter ", r.subChapter, ", level ", r.level,
                  ", ", r.coins, " coins, $", r.cash));
    Toast(core::RestoreAnnouncement(change));
    onRestored.Raise(r);
}

void HttpManager::ReqUserData() {
    const std::string did = deviceId_ ? deviceId_() : engine::Device::UniqueIdentifier();
    Log::Info("ReqUserData did = " + engine::Device::IdForLog(did));
    // When the server gives no usable user, the one stored by an earlier success takes its place,
    // and the exchange still ends with ReqComplete.
    auto failed = [this] {
        RestoreUserFromStorage();
        CallComplete(ReqComplete);
    };
    SendRequest(
        "userinfo", {{"pid", std::to_string(data_.ProductId)}, {"did", did}},
        [this, failed](const std::string& body) {
            std::string error;
            const auto reply = ReadUserReply(body, &error);
            if (!reply) {
                Log::Error("ReqUserData: the reply is unusable: " + error);
                failed();
                return;
            }
            if (!reply->Ok()) {
                Log::Warning(Cat("ReqUserData: the server answered code ", reply->code));
                failed();
                return;
            }
            const UserInfo& user = reply->data;
            data_.UserId = user.userId;
            data_.UserName = user.name;
            data_.InviteCode = user.code;
            data_.IsDebug = user.white;
            // A reply without a token leaves the one already held in place.
            if (user.token) data_.SessionToken = *user.token;
            // The values set in memory are stored too, as RestoreUserFromStorage reads these same
            // keys when a later exchange fails.
            core::Prefs::SetInt(keys::kUserId, user.userId);
            core::Prefs::SetString(keys::kUserName, user.name);
            core::Prefs::SetString(keys::kUserCode, user.code);
            // A code used on this device stays used, whatever the server says later.
            if (core::Prefs::GetInt(keys::kUserCodeUsed) == 1) {
                data_.InviteCodeUsed = true;
            } else {
                // The server's word counts until it first says the code is used. That stores 1,
                // and from then on the branch above is taken.
                data_.InviteCodeUsed = user.codeUsed;
                core::Prefs::SetInt(keys::kUserCodeUsed, user.codeUsed ? 1 : 0);
            }
            // Flushed before ReqComplete, so whatever the listener does, the user is already on
            // disk.
            core::Prefs::Save();
            CallComplete(ReqComplete);
        },
        failed);
}

void HttpManager::RestoreUserFromStorage() {
    data_.UserId = core::Prefs::GetInt(keys::kUserId, 0);
    // HasKey keeps two cases apart: no name was ever stored gives nullopt, a stored empty name
    // stays an empty name.
    data_.UserName = core::Prefs::HasKey(keys::kUserName)
                         ? std::optional<std::string>(core::Prefs::GetString(keys::kUserName))
                         : std::nullopt;
    data_.InviteCode = core::Prefs::GetString(keys::kUserCode, "");
    data_.InviteCodeUsed = core::Prefs::GetInt(keys::kUserCodeUsed) == 1;
}

void HttpManager::ReqSendMail(std::string content, int mailType) {
    if (!CheckUser("ReqSendMail")) {
        // Only mail of type 1 tells the player how it went; the other types end silently apart
        // from the log.
        if (mailType == 1) Toast("send failed!");
        return;
    }
    SendRequest(
        "addmail", UserFields({{"content", std::move(content)}, {"type", std::to_string(mailType)}}),
        [this, mailType](const std::string& body) {
            std::string error;
            const auto reply = ReadCodeReply(body, &error);
            if (!reply) Log::Error("ReqSendMail: the reply is unusable: " + error);
            // An unusable reply and a refusal are the same to the player, so both end in the one
            // failure text.
            const bool ok = reply && reply->Ok();
            if (mailType == 1) Toast(ok ? "send successed!" : "send failed!");
        },
        [this, mailType] {
            if (mailType == 1) Toast("send failed!");
        });
}

void HttpManager::ReqFriendList(FriendListCallback callback, const engine::Object* owner) {
    callback = BindToOwner(owner, std::move(callback));
    // Holds its own copy of the callback, since this function serves the refusal below, the reply
    // handler and the transport failure.
    auto fail = [callback] {
        if (callback) callback(-1, nullptr, 0);
    };
    if (!CheckUser("ReqFriendList")) {
        // Runs the callback before ReqFriendList returns, so a caller must be ready for its answer
        // before it makes the call.
        fail();
        return;
    }
    SendRequest(
        "friend", UserFields({}),
        [callback, fail](const std::string& body) {
            std::string error;
            const auto reply = ReadFriendReply(body, &error);
            if (!reply) {
                Log::Error("ReqFriendList: the reply is unusable: " + error);
            } else if (!reply->Ok()) {
                Log::Warning(Cat("ReqFriendList: the server answered code ", reply->code));
            } else {
                // The list belongs to the local `reply` and is gone once the callback returns; a
                // callback that needs it longer must copy it.
                if (callback) callback(0, &reply->data.friends, reply->data.count);
                return;
            }
            fail();
        },
        fail);
}

// Also used without a server answer: ReqUseInviteCode passes 5 when it recognises the player's own
// code itself, and -1 for an unreadable reply, which falls to the default text.
std::string HttpManager::CodeRefusal(int code) {
    switch (code) {
        case 4: return "No player has that code";
        case 5: return "That is your own code";
        case 6: return "You have already used a code";
        case 3: return "The game server does not know this player yet";
        case 9: return "Too many tries, please wait a moment";
        case 15: return "Too many wrong codes: try again in an hour";
        case 16: return "That player has had all the invites a day allows: try tomorrow";
        default: return "The game server could not check the code";
    }
}

std::string HttpManager::NewRequestId() {
    std::random_device source;  // ids must not repeat across runs: the device's entropy, not a seeded engine
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = source();
        for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(bits >> shift) & 0xf];
    }
    return id;
}

namespace {

// Accepts exactly the form NewRequestId produces; the empty text of a missing key fails on its
// length.
bool IsRequestId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One key per `cid`, so several collects can be pending at once without sharing an id.
std::string CollectKey(int cid) {
    return Cat(keys::kPendingCollectPrefix, cid);
}

// The stored id of the action under `key`, or a fresh one, stored and flushed before it is sent.
std::string RequestIdFor(std::string_view key) {
    std::string rid = core::Prefs::GetString(key);
    if (IsRequestId(rid)) return rid;
    // Empty is the ordinary first try and goes without a warning.
    if (!rid.empty())
        Log::Warning(Cat("HttpManager: the stored request id under '", key, "' is malformed; a new one"));
    rid = HttpManager::NewRequestId();
    core::Prefs::SetString(key, rid);
    core::Prefs::Save();
    return rid;
}

// The end of a code use or collect that has its answer. On success the id goes in the payment's
// flush; when the owner is gone nobody pays, so the id stays and the next try is answered alike.
void EndAction(const char* operation, const std::vector<std::string>& keysToForget, bool owned,
               const engine::Ref<const engine::Object>& owner, bool ok,
               const std::function<void()>& success) {
    // `owned` is needed beside the reference because an empty reference has two meanings: the
    // caller gave no owner, and the action is paid, or the owner has been destroyed, and it is
    // not.
    if (ok && owned && !owner) {
        Log::Warning(Cat(operation, ": the answer came after its screen closed; kept for the next try"));
        return;
    }
    // Deleted before `success` runs, so the save made there writes the payment and the forgotten
    // id together. The other order could leave a paid action with its id still stored, to be paid
    // again on the next try.
    for (const std::string& key : keysToForget) core::Prefs::DeleteKey(key);
    if (ok && success) success();
    // Covers a refusal and an empty `success`, where nothing else would flush the deletion.
    core::Prefs::Save();
}

}  // namespace

bool HttpManager::HasPendingCollect(int cid) {
    return IsRequestId(core::Prefs::GetString(CollectKey(cid)));
}

std::optional<std::string> HttpManager::PendingCode() {
    // Both keys are required: a code without a valid id counts as no pending use.
    if (!IsRequestId(core::Prefs::GetString(keys::kPendingCodeRequest)) ||
        !core::Prefs::HasKey(keys::kPendingCode)) {
        return std::nullopt;
    }
    return core::Prefs::GetString(keys::kPendingCode);
}

void HttpManager::ReqUseInviteCode(std::string code, std::function<void()> successFunc, const engine::Object* owner) {
    // The three refusals come before anything is stored, so a use that was not sent does not show
    // up in PendingCode.
    if (!HasServer()) {
        Toast("No game server is set: codes cannot be checked");
        return;
    }
    if (!CheckUser("ReqUseInviteCode")) {
        Toast("Not connected to the game server yet");
        return;
    }
    if (code == data_.InviteCode) {
        Toast(CodeRefusal(5));
        return;
    }
    // Another code is another action: it gets its own id.
    if (core::Prefs::GetString(keys::kPendingCode) != code) {
        // With the old id gone, RequestIdFor makes a new one and its save flushes the new code as
        // well. If A is pending and B is entered, A's id is lost, and entering A again later
        // starts a new action; entering A twice in a row reuses its id.
        core::Prefs::DeleteKey(keys::kPendingCodeRequest);
        core::Prefs::SetString(keys::kPendingCode, code);
    }
    const std::string rid = RequestIdFor(keys::kPendingCodeRequest);
    auto end = [owned = owner != nullptr, ref = engine::Ref<const engine::Object>(owner),
                successFunc = std::move(successFunc)](bool ok) {
        EndAction("ReqUseInviteCode", {std::string(keys::kPendingCodeRequest), std::string(keys::kPendingCode)},
                  owned, ref, ok, successFunc);
    };
    SendRequest(
        "checkcode", UserFields({{"code", std::move(code)}, {"rid", rid}}),
        [this, end](const std::string& body) {
            std::string error;
            const auto reply = ReadCodeReply(body, &error);
            if (!reply) {
                // Not an answer of the server's: the id stays for the next try.
                Log::Error("ReqUseInviteCode: the reply is unusable: " + error);
                Toast(CodeRefusal(-1));
                return;
            }
            // Any readable code ends the action, a refusal included, so the next attempt with this
            // code gets a new id. On success the payment has run by the time this returns.
            end(reply->Ok());
            if (reply->Ok()) return;
            Log::Warning(Cat("ReqUseInviteCode: the server answered code ", reply->code));
            Toast(CodeRefusal(reply->code));
        },
        [this] { Toast("The game server did not answer"); });
}

void HttpManager::ReqGetReward(int cid, std::function<void()> successFunc, const engine::Object* owner) {
    // Checked before RequestIdFor, so a collect that could not be sent leaves no stored id and
    // HasPendingCollect stays as it was.
    if (!CheckUser("ReqGetReward")) {
        Toast("Receive Error!");
        return;
    }
    const std::string key = CollectKey(cid);
    const std::string rid = RequestIdFor(key);
    auto end = [key, owned = owner != nullptr, ref = engine::Ref<const engine::Object>(owner),
                successFunc = std::move(successFunc)](bool ok) {
        EndAction("ReqGetReward", {key}, owned, ref, ok, successFunc);
    };
    SendRequest(
        "use", UserFields({{"cid", std::to_string(cid)}, {"rid", rid}}),
        [this, end](const std::string& body) {
            std::string error;
            const auto reply = ReadCodeReply(body, &error);
            // Returns without calling `end`, so the id remains stored, HasPendingCollect still
            // reports this `cid`, and the next collect sends the same id.
            if (!reply) {
                Log::Error("ReqGetReward: the reply is unusable: " + error);
                Toast("Receive Error!");
                return;
            }
            end(reply->Ok());
            if (reply->Ok()) return;
            Log::Warning(Cat("ReqGetReward: the server answered code ", reply->code));
            Toast("Receive Error!");
        },
        [this] { Toast("Receive Error!"); });
}

}  // namespace net
