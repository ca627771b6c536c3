#include "platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "net/AppsFlyerManager.h"
#include "net/FacebookManager.h"
#include "net/FlurryManager.h"
#include "platform/IronSourceManager.h"
#include "platform/MoPubHelper.h"
#include "platform/PlatformManager.h"
#include "platform/PurchaserManager.h"
#include "sdk/SdkPump.h"

namespace platform {

void VideoService::ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) {
    if (PlatformManager::Instance) PlatformManager::Instance->ShowVideoReward(pos, std::string(id), type, delay);
    else engine::Log::Warning("ShowVideoReward: no platform manager");
}

engine::Event<int>& VideoService::OnVedioCallback() {
    return MoPubHelper::Instance ? MoPubHelper::Instance->OnVedioCallback : IRewardedVideoService::OnVedioCallback();
}
engine::Event<std::string>& VideoService::OnVedioFailedCallback() {
    return MoPubHelper::Instance ? MoPubHelper::Instance->OnVedioFailedCallback
                                 : IRewardedVideoService::OnVedioFailedCallback();
}
engine::Event<std::string>& VideoService::OnVedioClosedCallback() {
    return MoPubHelper::Instance ? MoPubHelper::Instance->OnVedioClosedCallback
                                 : IRewardedVideoService::OnVedioClosedCallback();
}

void CreatePlatformManagers(engine::GameObject* root, const sdk::Sdk& set, const sdk::Settings& settings,
                            core::GameServices& services) {
    root->DontDestroyOnLoad();
    auto* pump = root->AddComponent<sdk::SdkPump>();
    pump->scheduler = set.scheduler;

    services.SetAnalytics(std::make_shared<net::FlurryAnalytics>());
    services.SetVideos(std::make_shared<VideoService>());

    auto* flurry = root->AddComponent<net::FlurryManager>();
    flurry->flurry = set.flurry;
    flurry->FLURRY_API_KEY = settings.flurry_api_key;
    flurry->versionName = set.phone ? set.phone->GetVersionName() : std::string("1.0.0");
    net::FacebookManager::Instance().facebook = set.facebook;

    auto* apps = root->AddComponent<net::AppsFlyerManager>();
    apps->appsFlyer = set.appsFlyer;
    apps->devKey = settings.appsflyer_dev_key;
    apps->packageName = std::string(engine::Device::AppId());

    auto* ads = root->AddComponent<MoPubHelper>();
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

    IronSourceManager::appKey = settings.ironsource_app_key;
    auto* iron = root->AddComponent<IronSourceManager>();
    iron->sdk = set.ironSource;

    auto* tapjoy = root->AddComponent<TapjoyManager>();
    tapjoy->sdk = set.tapjoy;
    tapjoy->play = &services.Play();
    tapjoy->sdkKey = settings.tapjoy_sdk_key;
    tapjoy->PlaceName = settings.tapjoy_placement;
}

}  // namespace platform
