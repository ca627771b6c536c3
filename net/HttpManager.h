#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/WebClient.h"
#include "net/GameData.h"
#include "net/ServerReplies.h"

namespace core {
class Catalogue;
class PlayState;
}

namespace net {

// The game-server client: every request is a form POST answered by a JSON object whose "code" is 0
// on success. A transport failure is retried at once, up to four tries per request, each request
// with its own counter; only then does the operation's failure path run. A reply that arrived but
// is not a reply of its endpoint (see ServerReplies.h) is logged and takes the failure path without
// a retry, as does a non-zero "code". Main thread only: replies arrive inside the web client's Poll.
//
// With no server address (the default) the per-user operations still run their preconditions, and
// StartUp sends nothing.
class HttpManager {
  public:
    static constexpr int kMaxTries = 4;

    using SuccessFn = std::function<void(const std::string& body)>;
    using FailFn = std::function<void()>;
    // (0, friends, count) on success; (-1, nullptr, 0) on any failure.
    using FriendListCallback = std::function<void(int result, const std::vector<FriendEntry>* friends, int count)>;

    // The game's client: WebClient::Main() and GameData::Instance().
    static HttpManager& Instance();
    HttpManager(engine::WebClient& client, GameData& data);
    // Drops the requests in flight without calling back.
    ~HttpManager();
    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    // Scheme, host, optional port and path of the game server ("https://games.example.org"); the
    // endpoints go under "/v1/api/" and "/v2/api/". The empty text removes the server. An address
    // that is not a plain http(s) address is refused: false, the reason in *error, nothing changed.
    bool SetServerAddress(std::string_view base, std::string* error = nullptr);
    bool HasServer() const { return !webUrl1_.empty(); }
    const std::string& WebUrl1() const { return webUrl1_; }
    const std::string& WebUrl2() const { return webUrl2_; }
    // Why `base` cannot be a server address, or the empty text when it can.
    static std::string CheckServerAddress(std::string_view base);

    // The start-up exchange, in the background: ReqVersion, then ReqUserData. Without a server
    // address it sends nothing, calls nothing back and returns false.
    bool StartUp();

    void ReqVersion();
    void ReqUserData();
    void ReqSendMail(std::string content, int mailType);
    // A callback bound to `owner` is skipped once the owner is destroyed (toasts still show).
    void ReqFriendList(FriendListCallback callback, const engine::Object* owner = nullptr);
    // What the player is told when the server refuses an invite code with this reply code.
    static std::string CodeRefusal(int code);
    // A code use and a collect are paid exactly once: each carries a request id ("rid"), stored
    // before it is sent and sent again by every retry of the same action, also after a restart,
    // so the server answers a repeat with its first answer. The id is forgotten in the flush of
    // the payment (successFunc saves) or when any other answer arrives; a transport failure, or a
    // success whose owner was destroyed before it arrived, keeps it for the next try.
    void ReqUseInviteCode(std::string code, std::function<void()> successFunc, const engine::Object* owner = nullptr);
    void ReqGetReward(int cid, std::function<void()> successFunc, const engine::Object* owner = nullptr);
    // The collect of `cid` was sent and its answer never handled: collect it again (it is paid once).
    static bool HasPendingCollect(int cid);
    // The code whose use was sent and whose answer was never handled, if any.
    static std::optional<std::string> PendingCode();
    // 32 lower-case hexadecimal characters from the system's random source.
    static std::string NewRequestId();
    // Kept for the callers of the protocol; there is nothing to update.
    void ReqUpdateUserData() {}

    // POSTs `data` to the endpoint `type` with the retry handler. `onSucceeded` gets the body of
    // whatever reply arrived; `onFailed` runs once after the last failed try.
    void SendRequest(const std::string& type, engine::WebFormFields data, SuccessFn onSucceeded, FailFn onFailed);

    // Called when the start-up exchange ends, whatever its outcome.
    std::function<void()> ReqComplete;
    // Texts to show as a toast ("Input Error!"); the platform layer listens. Also logged.
    engine::Event<const std::string&> onToast;
    // After a restore ("open9") was applied to the position, cash and coins (and announced with a
    // toast saying what changed). A restore with balances outside core::RestoreRefusal's ranges is
    // refused whole, logged.
    engine::Event<const RestoreData&> onRestored;

    // Where a restore goes. Without one a restore changes nothing (logged).
    void SetPlayState(core::PlayState* play) { play_ = play; }
    // The catalogue a restore is checked against (the game root's); none: restores go unchecked.
    void SetCatalogue(const core::Catalogue* catalogue) { catalogue_ = catalogue; }
    // The "did" field; the engine's device identifier unless set (tests play several devices).
    void SetDeviceId(std::function<std::string()> deviceId) { deviceId_ = std::move(deviceId); }

    GameData& Data() { return data_; }
    // Requests sent and not yet ended (retries included).
    std::size_t InFlight() const { return requests_.size(); }
    // Drops every request in flight without calling back; the address and hooks stay.
    void DropRequests();

  private:
    struct Request {
        std::uint64_t id = 0;
        std::string url;
        engine::WebFormFields data;
        SuccessFn onSucceeded;
        FailFn onFailed;
        int reqCount = 0;
        engine::WebRequestHandle handle;
    };

    void Transmit(Request& request);
    void OnEnded(std::uint64_t id, const engine::WebResponse& response);
    void Retry(std::uint64_t id);
    // "uid" and "pid", then `extra`, then our session token when there is one.
    engine::WebFormFields UserFields(engine::WebFormFields extra) const;
    bool CheckUser(const char* operation) const;
    void Toast(const std::string& text);
    void ApplyVersion(const VersionInfo& info);
    void ApplyRestore(const RestoreData& restore);
    void RestoreUserFromStorage();

    engine::WebClient& client_;
    GameData& data_;
    std::string webUrl1_;
    std::string webUrl2_;
    std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
    std::uint64_t nextId_ = 1;
    core::PlayState* play_ = nullptr;  // where a restore goes; the game root's
    const core::Catalogue* catalogue_ = nullptr;
    std::function<std::string()> deviceId_;
};

}  // namespace net
