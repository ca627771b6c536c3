#pragma once
#include "core/GameServices.h"
#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "sdk/Settings.h"

namespace platform {

// The game's rewarded videos: shown through the platform manager, notified by the ad scheduler.
class VideoService final : public core::IRewardedVideoService {
  public:
    void ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) override;
    engine::Event<int>& OnVideoCallback() override;
    engine::Event<std::string>& OnVideoFailedCallback() override;
    engine::Event<std::string>& OnVideoClosedCallback() override;
};

// Creates the long-lived outside-facing managers on `root` (marked to survive scene loads) in their
// required order (ad scheduler before platform manager), hands them the set and the settings, and
// installs the video and analytics services. `sdk` and `services` must outlive the run.
void CreatePlatformManagers(engine::GameObject* root, const sdk::Sdk& sdk, const sdk::Settings& settings,
                            core::GameServices& services);

}  // namespace platform
