#pragma once
#include "core/GameServices.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "sdk/Settings.h"

namespace platform {

class AdNetworkManager;
class CoinOfferWallManager;
class PlatformManager;
class PurchaserManager;
class TokenOfferWallManager;

// The long-lived managers that CreatePlatformManagers made, for the services over them.
struct PlatformManagers {
    engine::Ref<AdNetworkManager> ads;
    engine::Ref<PlatformManager> platform;
    engine::Ref<TokenOfferWallManager> tokenOfferWall;
    engine::Ref<CoinOfferWallManager> coinOfferWall;
    engine::Ref<PurchaserManager> shop;
};

// The game's rewarded videos: shown through the platform manager, notified by the ad scheduler.
class VideoService final : public core::IRewardedVideoService {
  public:
    explicit VideoService(PlatformManagers managers) : managers_(std::move(managers)) {}
    void ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) override;
    engine::Event<int>& OnVideoCallback() override;
    engine::Event<std::string>& OnVideoFailedCallback() override;
    engine::Event<std::string>& OnVideoClosedCallback() override;

  private:
    PlatformManagers managers_;
};

// The platform facade over the managers: cash answers, toasts, clipboard and sharing, the offer
// walls. Until Connect (or after the managers are gone) toasts go to the game's toast and the
// rest answers as the core's default does.
class PlatformService : public core::IPlatformService {
  public:
    // `services` owns this facade.
    explicit PlatformService(const core::GameServices& services) : services_(services) {}
    void Connect(PlatformManagers managers) { managers_ = std::move(managers); }
    bool CheckIsShowCash() const override;
    std::optional<int> CashDoubleLevel() const override;
    std::optional<int> RateLimitLevel() const override;
    void ShowToast(const std::string& text) override;
    void ShowInGameToast(const std::string& text) override;
    void Copy(const std::string& content, const std::string& tip) override;
    void Share(const std::string& content, const std::string& title) override;
    std::string StoreDetailsUrl() const override;
    void ShowOfferWall(OfferWall wall) override;
    // The shop of the platform facade in `services`; null without the platform layer.
    static PurchaserManager* ShopOf(const core::GameServices& services);

  private:
    const core::GameServices& services_;
    PlatformManagers managers_;
};

// Creates the long-lived outside-facing managers on `root` (marked to survive scene loads) in their
// required order (ad scheduler before platform manager), hands them the set and the settings, and
// installs the video, analytics and platform services (a PlatformService already installed is
// connected instead of replaced). `sdk` and `services` must outlive the run.
void CreatePlatformManagers(engine::GameObject* root, const sdk::Sdk& sdk, const sdk::Settings& settings,
                            core::GameServices& services);

}  // namespace platform
