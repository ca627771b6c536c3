#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/AdNetwork.h"

namespace platform {

// Keeps rewarded videos loaded ahead of need, paces the requests with a countdown, and tells the
// game when a video has paid. Long-lived; must exist before the PlatformManager.
class AdNetworkManager : public engine::Component {
  public:
    static constexpr int kVideoReqDelay = 30;  // seconds between two video requests

    // Set before the first frame.
    std::shared_ptr<sdk::IAdNetwork> ads;
    core::IAnalyticsService* analytics = nullptr;  // events "Mopub_…"; null: not sent
    core::GameServices* services = nullptr;  // tells the player through its platform; null: logged
    std::string videoRewardID1, videoRewardID2, videoRewardID3;

    engine::Event<int> OnVideoCallback;
    engine::Event<std::string> OnVideoFailedCallback;
    engine::Event<std::string> OnVideoClosedCallback;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedVideo(int pos);
    void RequestRewardedVideo(const std::string& id);

    // For tests and the dump.
    int curVideoPos() const { return _curVideoPos; }
    int videoReqDelay() const { return _videoReqDelay; }
    bool isInited() const { return _isInited; }
    const std::vector<std::string>& videoCache() const { return _videoCache; }
    const std::vector<std::string>& videoRewardIds() const { return _videoRewardIds; }

  private:
    void OnSdkInitializedEvent(const std::string& id);
    void AdvanceCursor();
    void RemoveFromCache(const std::string& id);
    void Send(const char* event);
    void Toast(const std::string& text);
    static engine::Routine Countdown(AdNetworkManager* self, int generation);

    int _curVideoPos = 0;
    int _videoReqDelay = -1;
    int _countdownGeneration = 0;  // a countdown started after an early end replaces the old routine
    bool _isInited = false;
    std::vector<std::string> _videoCache;
    std::string _curReqVideo;
    std::vector<std::string> _videoRewardIds;
};

}  // namespace platform
