#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/services/WebClient.h"
#include "platform/PlatformBase.h"
#include "platform/PlatformData.h"
#include "sdk/PhoneHelper.h"

namespace net {
class AppEventsManager;
class AttributionManager;
}  // namespace net

namespace platform {

class AdNetworkManager;

// The one door from the game to the phone's platform: videos, the phone helper, toasts, sharing and
// the clipboard, the back key, the version, and the remote configuration that decides the cash
// features. Long-lived; created after the AdNetworkManager.
class PlatformManager : public engine::Component {
  public:
    // This player is offered the cash features; the attribution service reported a non-organic install.
    bool IsLink = false;
    bool isNonOrganic = false;

    PlatformType CurType = PlatformType::Store;
    std::string androidClass = "com.common.utils.SDKHelper";
    std::optional<PlatformData> GameData;

    // What Setup needs; `helper` may be null (no phone helper: the fallbacks apply).
    struct Setup {
        std::shared_ptr<sdk::IPhoneHelper> helper;
        core::GameServices* services = nullptr;
        // Base address of the configuration ("…/" + "zentrix-crumbix.json?id=…").
        std::string configBaseUrl;
        // The store details page, for the ShareLink default.
        std::string storeDetailsUrl;
        // Its peers on the same root: the ad scheduler (made first), the attribution and app events.
        AdNetworkManager* ads = nullptr;
        net::AttributionManager* attribution = nullptr;
        std::shared_ptr<net::AppEventsManager> appEvents;
    };

    void Awake() override;
    // Creation steps after Awake: strategy, Social, the strategy's Init, the reward listener.
    void Configure(Setup setup);
    void Start() override;
    void Update() override;
    // The back key is judged after every Update of the frame, so a screen or dialog that took it wins.
    void LateUpdate() override;
    void OnDestroy() override;

    void ShowVideoReward(core::VideoRewardAdPos pos, const std::string& id, int type, float time);
    void AnalysisPurchased(float price, const std::string& productName);
    void ExitGame();
    bool IsHasExit();
    std::string GetChannel();
    bool IsEnableAD();
    void Login();
    std::string GetVersionName();
    int GetVersionCode();
    void ShowToast(const std::string& msg);
    // The in-game toast for 1.5 s (the queued toast of the shell).
    void ShowInGameToast(const std::string& msg);
    void Share(const std::string& content, const std::string& title);
    void Copy(const std::string& content, const std::string& tip);
    std::string Paste();
    std::string GetPackageName();
    // The store's details page from the settings ("?id=" + package name makes this game's page).
    const std::string& StoreDetailsUrl() const { return setup_.storeDetailsUrl; }
    void InitVideoReward(int) {}
    void VideoRewardHandler(int pos);
    void VideoRewardCallback(const std::string& args);

    void CheckIsLink();
    bool CheckIsShowCash();

    void LoadConfig();

    static std::string GetRandomNum();
    static int64_t ConvertDateTimeToInt(std::time_t time);
    static std::string GetTimeStamp(std::time_t time);
    // The pause before download retry number `failures` (1-based): 0.3 s doubling, at most 60 s.
    static double RetryDelay(int failures);

    // The game's services object (the stand-ins before Configure).
    core::GameServices& Services() const;
    int countTry() const { return _countTry; }
    PlatformBase* platform() const { return _platform.get(); }

  private:
    static engine::Routine LoadPlatformConfig(PlatformManager* self, std::string url);
    static engine::Routine Delayed(PlatformManager* self, int pos, std::string id, int type);
    void OnConfigReply(const engine::WebResponse& reply, const std::string& url);
    void InGameToast(const std::string& msg) { ShowInGameToast(msg); }

    std::unique_ptr<PlatformBase> _platform;
    std::shared_ptr<sdk::IPhoneHelper> _ajo;
    Setup setup_;
    int _countTry = 0;
    engine::WebRequestHandle request_;
    engine::WebResponse reply_;
    bool replied_ = false;
};

}  // namespace platform
