#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace sdk {

// The ad-mediation network's rewarded videos. Events arrive on the main thread.
class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    // Loads the rewarded-video plugins for the units and starts the network; it answers with
    // OnSdkInitializedEvent.
    virtual void LoadPlugins(const std::vector<std::string>& adUnitIds) = 0;
    // Asks for a video of the unit (no mediation settings, keywords, customer id or location);
    // answered by OnRewardedVideoLoadedEvent or OnRewardedVideoFailedEvent.
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId) = 0;

    engine::Event<std::string> OnSdkInitializedEvent;
    engine::Event<std::string> OnRewardedVideoLoadedEvent;
    engine::Event<std::string, std::string> OnRewardedVideoFailedEvent;  // id, error code
    engine::Event<std::string> OnRewardedVideoExpiredEvent;
    engine::Event<std::string> OnRewardedVideoShownEvent;
    engine::Event<std::string> OnRewardedVideoClickedEvent;
    engine::Event<std::string, std::string> OnRewardedVideoFailedToPlayEvent;  // id, message
    engine::Event<std::string, std::string, float> OnRewardedVideoReceivedRewardEvent;  // id, label, amount
    engine::Event<std::string> OnRewardedVideoClosedEvent;
    engine::Event<std::string> OnRewardedVideoLeavingApplicationEvent;
};

}  // namespace sdk
