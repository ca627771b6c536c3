#include "platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "net/AttributionManager.h"
#include "net/AppEventsManager.h"
#include "net/AnalyticsManager.h"
#include "platform/OfferWallManagers.h"
#include "platform/AdNetworkManager.h"
#include "platform/PlatformManager.h"
#include "platform/PurchaserManager.h"
#include "sdk/SdkPump.h"

namespace platform {

void VideoService::ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) {
    if (PlatformManager* p = managers_.platform.Get()) p->ShowVideoReward(pos, std::string(id), type, delay);
    else engine::Log::Warning("ShowVideoReward: no platform manager");
}

engine::Event<int>& VideoService::OnVideoCallback() {
    AdNetworkManager* ads = managers_.ads.Get();
    return ads ? ads->OnVideoCallback : IRewardedVideoService::OnVideoCallback();
}
engine::Event<std::string>& VideoService::OnVideoFailedCallback() {
    AdNetworkManager* ads = managers_.ads.Get();
    return ads ? ads->OnVideoFailedCallback : IRewardedVideoService::OnVideoFailedCallback();
}
engine::Event<std::string>& VideoService::OnVideoClosedCallback() {
    AdNetworkManager* ads = managers_.ads.Get();
    return ads ? ads->OnVideoClosedCallback : IRewardedVideoService::OnVideoClosedCallback();
}

bool PlatformService::CheckIsShowCash() const {
    PlatformManager* p = managers_.platform.Get();
    return p && p->CheckIsShowCash();
}
std::optional<int> PlatformService::CashDoubleLevel() const {
    const PlatformManager* p = managers_.platform.Get();
    if (!p || !p->GameData) return std::nullopt;
    return p->GameData->CashDoubleLevel;
}
std::optional<int> PlatformService::RateLimitLevel() const {
    const PlatformManager* p = managers_.platform.Get();
    if (!p || !p->GameData) return std::nullopt;
    return p->GameData->RateLimitLevel;
}
void PlatformService::ShowToast(const std::string& text) {
    if (PlatformManager* p = managers_.platform.Get()) p->ShowToast(text);
    else services_.Toasts().ShowMessage(text, 1.5f);
}
void PlatformService::ShowInGameToast(const std::string& text) {
    if (PlatformManager* p = managers_.platform.Get()) p->ShowInGameToast(text);
    else services_.Toasts().ShowMessage(text, 1.5f);
}
void PlatformService::Copy(const std::string& content, const std::string& tip) {
    if (PlatformManager* p = managers_.platform.Get()) p->Copy(content, tip);
    else IPlatformService::Copy(content, tip);
}
void PlatformService::Share(const std::string& content, const std::string& title) {
    if (PlatformManager* p = managers_.platform.Get()) p->Share(content, title);
    else IPlatformService::Share(content, title);
}
std::string PlatformService::StoreDetailsUrl() const {
    const PlatformManager* p = managers_.platform.Get();
    return p ? p->StoreDetailsUrl() : std::string();
}
void PlatformService::ShowOfferWall(OfferWall wall) {
    if (wall == OfferWall::Tokens) {
        if (TokenOfferWallManager* w = managers_.tokenOfferWall.Get()) return w->ShowContent();
    } else if (CoinOfferWallManager* w = managers_.coinOfferWall.Get()) {
        return w->ShowContent();
    }
    IPlatformService::ShowOfferWall(wall);
}

PurchaserManager* PlatformService::ShopOf(const core::GameServices& services) {
    // The shop's packs are platform types: the platform layer's own screens ask its facade.
    const auto* facade = dynamic_cast<const PlatformService*>(&services.Platform());
    return facade ? facade->managers_.shop.Get() : nullptr;
}

void CreatePlatformManagers(engine::GameObject* root, const sdk::Sdk& set, const sdk::Settings& settings,
                            core::GameServices& services) {
    root->DontDestroyOnLoad();
    auto* pump = root->AddComponent<sdk::SdkPump>();
    pump->scheduler = set.scheduler;

    auto* eventAnalytics = root->AddComponent<net::AnalyticsManager>();
    eventAnalytics->eventAnalytics = set.eventAnalytics;
    eventAnalytics->apiKey = settings.flurry_api_key;
    eventAnalytics->versionName = set.phone ? set.phone->GetVersionName() : std::string("1.0.0");
    services.SetAnalytics(std::make_shared<net::AnalyticsManagerService>(eventAnalytics));

    // The platform facade first, so that every manager below tells the player through it; a facade
    // the game installed (with its own cash answers) is kept.
    auto* facade = dynamic_cast<PlatformService*>(&services.Platform());
    if (!facade) {
        auto made = std::make_shared<PlatformService>(services);
        facade = made.get();
        services.SetPlatform(std::move(made));
    }

    auto appEvents = std::make_shared<net::AppEventsManager>();
    appEvents->appEvents = set.appEvents;
    appEvents->analytics = &services.Analytics();

    auto* apps = root->AddComponent<net::AttributionManager>();
    apps->attribution = set.attribution;
    apps->devKey = settings.appsflyer_dev_key;
    apps->packageName = std::string(engine::Device::AppId());

    auto* ads = root->AddComponent<AdNetworkManager>();
    ads->ads = set.ads;
    ads->analytics = &services.Analytics();
    ads->services = &services;
    ads->videoRewardID1 = settings.video_reward_id1;
    ads->videoRewardID2 = settings.video_reward_id2;
    ads->videoRewardID3 = settings.video_reward_id3;

    auto* platform = root->AddComponent<PlatformManager>();
    PlatformManager::Setup setup;
    setup.helper = set.phone;
    setup.services = &services;
    setup.configBaseUrl = settings.config_url;
    setup.storeDetailsUrl = settings.store_details_url;
    setup.ads = ads;
    setup.attribution = apps;
    setup.appEvents = appEvents;
    platform->Configure(std::move(setup));

    auto* purchaser = root->AddComponent<PurchaserManager>();
    purchaser->store = set.store;
    purchaser->play = &services.Play();
    purchaser->services = &services;
    purchaser->platformManager = platform;

    auto* tokenOfferWall = root->AddComponent<TokenOfferWallManager>();
    tokenOfferWall->sdk = set.tokenOfferWall;
    tokenOfferWall->appKey = settings.ironsource_app_key;
    tokenOfferWall->services = &services;
    tokenOfferWall->play = &services.Play();

    auto* coinOfferWall = root->AddComponent<CoinOfferWallManager>();
    coinOfferWall->sdk = set.coinOfferWall;
    coinOfferWall->play = &services.Play();
    coinOfferWall->services = &services;
    coinOfferWall->sdkKey = settings.tapjoy_sdk_key;
    coinOfferWall->PlaceName = settings.tapjoy_placement;

    PlatformManagers managers{ads, platform, tokenOfferWall, coinOfferWall, purchaser};
    facade->Connect(managers);
    services.SetVideos(std::make_shared<VideoService>(managers));
}

}  // namespace platform
