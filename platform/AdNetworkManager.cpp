#include "platform/AdNetworkManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/PlatformManager.h"

namespace platform {
namespace {
using engine::Cat;
using engine::Log;
}  // namespace

void AdNetworkManager::Awake() {
    gameObject()->DontDestroyOnLoad();
    _videoCache.clear();
}

void AdNetworkManager::OnDestroy() {
}

void AdNetworkManager::Start() {
    if (!ads) {
        Log::Error("AdNetworkManager: no ad network; rewarded videos are not available");
        return;
    }
    ads->OnSdkInitializedEvent.Add(this, [this](std::string id) { OnSdkInitializedEvent(id); });
    // The order matters: ID2 comes first and is left to the countdown, while ID3 and ID1 are
    // requested as soon as the network is ready.
    _videoRewardIds = {videoRewardID2, videoRewardID3, videoRewardID1};
    ads->OnRewardedVideoLoadedEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("AdNetworkManager: video loaded ", id));
        // The event alone is not enough: the id enters the cache only if the network also reports
        // a video for it.
        if (ads->HasRewardedVideo(id)) {
            _videoCache.push_back(id);
            Send("Mopub_OnRewardedVideoLoadedEvent");
        }
    });
    ads->OnRewardedVideoFailedEvent.Add(this, [this](std::string id, std::string code) {
        Log::Info(Cat("AdNetworkManager: video failed to load ", id, " ", code));
        Send("Mopub_OnRewardedVideoFailedEvent");
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoExpiredEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("AdNetworkManager: video expired ", id));
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoShownEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("AdNetworkManager: video shown ", id));
        Send("Mopub_OnRewardedVideoShownEvent");
    });
    ads->OnRewardedVideoClickedEvent.Add(
        this, [](std::string id) { Log::Info(Cat("AdNetworkManager: video clicked ", id)); });
    ads->OnRewardedVideoFailedToPlayEvent.Add(this, [this](std::string id, std::string msg) {
        Log::Info(Cat("AdNetworkManager: video failed to play ", id, " ", msg));
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoReceivedRewardEvent.Add(this, [this](std::string id, std::string label, float amount) {
        Log::Info(Cat("AdNetworkManager: video reward ", id, " ", label, " ", amount));
        // Raised before the reset below, so listeners get the position given to ShowRewardedVideo
        // and not -1.
        OnVideoCallback.Raise(_curVideoPos);
        _curVideoPos = -1;
        // Idle again, so the next Update may send a request without waiting out the rest of the
        // countdown.
        _videoReqDelay = -1;
        RemoveFromCache(id);
        Send("Mopub_OnRewardedVideoReceivedRewardEvent");
    });
    ads->OnRewardedVideoClosedEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("AdNetworkManager: video closed ", id));
        OnVideoClosedCallback.Raise(std::string());
        _videoReqDelay = -1;
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoLeavingApplicationEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("AdNetworkManager: video left the game ", id));
        RemoveFromCache(id);
    });
    // Comes last, so that an event raised during loading finds its handler and the unit list
    // ready.
    ads->LoadPlugins(_videoRewardIds);
}

void AdNetworkManager::OnSdkInitializedEvent(const std::string& id) {
    Log::Info(Cat("AdNetworkManager: ad network ready ", id));
    Send("Mopub_InitializeSdk");
    _isInited = true;
    // The first unit goes through the countdown from the next frame on.
    for (size_t i = 1; i < _videoRewardIds.size(); ++i) ads->RequestRewardedVideo(_videoRewardIds[i]);
}

void AdNetworkManager::Update() {
    if (!_isInited || _videoRewardIds.empty()) return;
    // If the unit reached is already cached nothing is sent, and the next frame tries the one
    // after it.
    if (_videoReqDelay < 0 && _videoCache.size() != _videoRewardIds.size()) {
        AdvanceCursor();
        if (std::find(_videoCache.begin(), _videoCache.end(), _curReqVideo) == _videoCache.end())
            RequestRewardedVideo(_curReqVideo);
    }
}

void AdNetworkManager::AdvanceCursor() {
    // With units A, B and C the cursor goes from empty to A, then B, C and back to A. The ++it in
    // the test has already moved the iterator when the else branch reads it.
    auto it = std::find(_videoRewardIds.begin(), _videoRewardIds.end(), _curReqVideo);
    if (_curReqVideo.empty() || it == _videoRewardIds.end() || ++it == _videoRewardIds.end())
        _curReqVideo = _videoRewardIds.front();
    else
        _curReqVideo = *it;
}

void AdNetworkManager::RequestRewardedVideo(const std::string& id) {
    if (_videoReqDelay >= 0) {
        Log::Info(Cat("AdNetworkManager: the next request waits for the countdown (", _videoReqDelay, " s left)"));
        return;
    }
    _videoReqDelay = kVideoReqDelay;
    StartCoroutine(Countdown(this, ++_countdownGeneration));
    Send("Mopub_RequestRewardedVideo");
    Log::Info(Cat("AdNetworkManager: requesting video ", id));
    ads->RequestRewardedVideo(id);
}

// Counts down once a second to -1, not to 0, so a delay of 30 frees the next request after 31
// waits.
engine::Routine AdNetworkManager::Countdown(AdNetworkManager* self, int generation) {
    // Ends when an event forced the countdown idle or a newer countdown took over.
    while (self->_videoReqDelay >= 0 && self->_countdownGeneration == generation) {
        co_await engine::WaitForSeconds(1.0);
        // Checked again after the wait, because a newer request may have set its own delay while
        // this routine slept.
        if (self->_countdownGeneration != generation) co_return;
        if (self->_videoReqDelay >= 0) --self->_videoReqDelay;
    }
}

void AdNetworkManager::ShowRewardedVideo(int pos) {
    if (!_isInited) {
        Toast("Sorry, the ad failed to initialize, please restart the game!");
        return;
    }
    _curVideoPos = pos;
    if (!_videoCache.empty()) {
        // Copied, because the erase below would leave a reference dangling. The id leaves the
        // cache before the show, so Update sees the unit as missing and can request it again.
        std::string id = _videoCache.front();
        _videoCache.erase(_videoCache.begin());
        Log::Info(Cat("AdNetworkManager: showing video ", id));
        Send("Mopub_ShowRewardedVideo");
        OnVideoClosedCallback.Raise(std::string());
        ads->ShowRewardedVideo(id);
    } else {
        OnVideoFailedCallback.Raise(std::string());
        Toast("The ad is loading, please wait a moment!");
    }
}

void AdNetworkManager::RemoveFromCache(const std::string& id) {
    auto it = std::find(_videoCache.begin(), _videoCache.end(), id);
    if (it != _videoCache.end()) _videoCache.erase(it);
}

void AdNetworkManager::Send(const char* event) {
    if (analytics) analytics->LogEvent(event);
}

void AdNetworkManager::Toast(const std::string& text) {
    if (services) services->Platform().ShowToast(text);
    else Log::Info(Cat("AdNetworkManager toast (no platform): ", text));
}

}  // namespace platform
