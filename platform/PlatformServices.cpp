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
    if (PlatformManager::Instance) PlatformManager::Instance->ShowVideoReward(pos, std::string(id), type, delay);
    else engine::Log::Warning("ShowVideoReward: no platform manager");
}

engine::Event<int>& VideoService::OnVideoCallback() {
    return AdNetworkManager::Instance ? AdNetworkManager::Instance->OnVideoCallback : IRewardedVideoService::OnVideoCallback();
}
engine::Event<std::string>& VideoService::OnVideoFailedCallback() {
    return AdNetworkManager::Instance ? AdNetworkManager::Instance->OnVideoFailedCallback
                                 : IRewardedVideoService::OnVideoFailedCallback();
}
engine::Event<std::string>& VideoService::OnVideoClosedCallback() {
    return AdNetworkManager::Instance ? AdNetworkManager::Instance->OnVideoClosedCallback
                                 : IRewardedVideoService::OnVideoClosedCallback();
}

void CreatePlatformManagers(engine::GameObject* root, const sdk::Sdk& set, const sdk::Settings& settings,
                            core::GameServices& services) {
    root->DontDestroyOnLoad();
    auto* pump = root->AddComponent<sdk::SdkPump>();
    pump->scheduler = set.scheduler;

    services.SetAnalytics(std::make_shared<net::AnalyticsManagerService>());
    services.SetVideos(std::make_shared<VideoService>());

    auto* eventAnalytics = root->AddComponent<net::AnalyticsManager>();
    eventAnalytics->eventAnalytics = set.eventAnalytics;
    eventAnalytics->apiKey = settings.flurry_api_key;
    eventAnalytics->versionName = set.phone ? set.phone->GetVersionName() : std::string("1.0.0");
    net::AppEventsManager::Instance().appEvents = set.appEvents;

    auto* apps = root->AddComponent<net::AttributionManager>();
    apps->attribution = set.attribution;
    apps->devKey = settings.appsflyer_dev_key;
    apps->packageName = std::string(engine::Device::AppId());

    auto* ads = root->AddComponent<AdNetworkManager>();
    ads->ads = set.ads;
    ads->analytics = &services.Analytics();
    ads->videoRewardID1 = settings.video_reward_id1;
    ads->videoRewardID2 = settings.video_reward_id2;
    ads->videoRewardID3 = settings.video_reward_id3;

    auto* platform = root->AddComponent<PlatformManager>();
    PlatformManager::Setup setup;
    setup.helper = set.phone;
    setup.services = &services;
    setup.configBaseUrl = settings.config_url;
    setup.storeDetailsUrl = settings.store_details_url;
    platform->Configure(std::move(setup));

    auto* purchaser = root->AddComponent<PurchaserManager>();
    purchaser->store = set.store;
    purchaser->play = &services.Play();

    auto* iron = root->AddComponent<TokenOfferWallManager>();
    iron->sdk = set.tokenOfferWall;
    iron->appKey = settings.ironsource_app_key;

    auto* coinOfferWall = root->AddComponent<CoinOfferWallManager>();
    coinOfferWall->sdk = set.coinOfferWall;
    coinOfferWall->play = &services.Play();
    coinOfferWall->sdkKey = settings.tapjoy_sdk_key;
    coinOfferWall->PlaceName = settings.tapjoy_placement;
}

}  // namespace platform
