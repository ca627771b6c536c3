/*
 * Keeps a cache of loaded rewarded-video units and shows the one cached first. Start adds the
 * listeners and then loads the plugins; once the network reports ready, Update walks the units in
 * a circle and requests those not cached, one per countdown. A negative _videoReqDelay means that
 * the countdown is idle and a request may go out. Load events fill the cache, while showing,
 * failing, expiring and closing take units out. The position given to ShowRewardedVideo is kept
 * until the reward event hands it to OnVedioCallback.
 */
#include "platform/MoPubHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/PlatformManager.h"

namespace platform {
namespace {
using engine::Cat;
using engine::Log;
}  // namespace

void MoPubHelper::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
    _videoCache.clear();
}

void MoPubHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoPubHelper::Start() {
    if (!ads) {
        Log::Error("MoPubHelper: no ad network; rewarded videos are not available");
        return;
    }
    ads->OnSdkInitializedEvent.Add(this, [this](std::string id) { OnSdkInitializedEvent(id); });
    // The order matters: the units after the first are requested as soon as the network is ready,
    // and the first is left to the cursor in Update. The list must be filled before LoadPlugins,
    // as the ready event reads it.
    _videoRewardIds = {videoRewardID2, videoRewardID3, videoRewardID1};
    ads->OnRewardedVideoLoadedEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("MoPubHelper: video loaded ", id));
        if (ads->HasRewardedVideo(id)) {
            _videoCache.push_back(id);
            Send("Mopub_OnRewardedVideoLoadedEvent");
        }
    });
    ads->OnRewardedVideoFailedEvent.Add(this, [this](std::string id, std::string code) {
        Log::Info(Cat("MoPubHelper: video failed to load ", id, " ", code));
        Send("Mopub_OnRewardedVideoFailedEvent");
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoExpiredEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("MoPubHelper: video expired ", id));
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoShownEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("MoPubHelper: video shown ", id));
        Send("Mopub_OnRewardedVideoShownEvent");
    });
    ads->OnRewardedVideoClickedEvent.Add(
        this, [](std::string id) { Log::Info(Cat("MoPubHelper: video clicked ", id)); });
    ads->OnRewardedVideoFailedToPlayEvent.Add(this, [this](std::string id, std::string msg) {
        Log::Info(Cat("MoPubHelper: video failed to play ", id, " ", msg));
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoReceivedRewardEvent.Add(this, [this](std::string id, std::string label, float amount) {
        Log::Info(Cat("MoPubHelper: video reward ", id, " ", label, " ", amount));
        // Raised while _curVideoPos still holds the position of the shown video; the reset to -1
        // has to come after.
        OnVedioCallback.Raise(_curVideoPos);
        _curVideoPos = -1;
        _videoReqDelay = -1;
        RemoveFromCache(id);
        Send("Mopub_OnRewardedVideoReceivedRewardEvent");
    });
    ads->OnRewardedVideoClosedEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("MoPubHelper: video closed ", id));
        OnVedioClosedCallback.Raise(std::string());
        _videoReqDelay = -1;
        RemoveFromCache(id);
    });
    ads->OnRewardedVideoLeavingApplicationEvent.Add(this, [this](std::string id) {
        Log::Info(Cat("MoPubHelper: video left the game ", id));
        RemoveFromCache(id);
    });
    ads->LoadPlugins(_videoRewardIds);
}

void MoPubHelper::OnSdkInitializedEvent(const std::string& id) {
    Log::Info(Cat("MoPubHelper: ad network ready ", id));
    Send("Mopub_InitializeSdk");
    _isInited = true;
    // The first unit goes through the countdown from the next frame on.
    for (size_t i = 1; i < _videoRewardIds.size(); ++i) ads->RequestRewardedVideo(_videoRewardIds[i]);
}

void MoPubHelper::Update() {
    if (!_isInited || _videoRewardIds.empty()) return;
    // A cached unit is passed over without starting the countdown, so the next frame tries the
    // following one. With units A, B and C, A cached and the cursor on C, one frame moves to A and
    // the next requests B.
    if (_videoReqDelay < 0 && _videoCache.size() != _videoRewardIds.size()) {
        AdvanceCursor();
        if (std::find(_videoCache.begin(), _videoCache.end(), _curReqVideo) == _videoCache.end())
            RequestRewardedVideo(_curReqVideo);
    }
}

void MoPubHelper::AdvanceCursor() {
    auto it = std::find(_videoRewardIds.begin(), _videoRewardIds.end(), _curReqVideo);
    // An empty or unknown cursor and the last unit all lead to the first one; otherwise the
    // increment in this condition has already moved to the next unit.
    if (_curReqVideo.empty() || it == _videoRewardIds.end() || ++it == _videoRewardIds.end())
        _curReqVideo = _videoRewardIds.front();
    else
        _curReqVideo = *it;
}

void MoPubHelper::RequestRewardedVideo(const std::string& id) {
    if (_videoReqDelay >= 0) {
        Log::Info(Cat("MoPubHelper: the next request waits for the countdown (", _videoReqDelay, " s left)"));
        return;
    }
    // Set before the coroutine starts, because its loop ends at once on a negative delay.
    _videoReqDelay = VideoReqDelay;
    StartCoroutine(Countdown(this, ++_countdownGeneration));
    Send("Mopub_RequestRewardedVideo");
    Log::Info(Cat("MoPubHelper: requesting video ", id));
    ads->RequestRewardedVideo(id);
}

engine::Routine MoPubHelper::Countdown(MoPubHelper* self, int generation) {
    // Ends when an event forced the countdown idle or a newer countdown took over.
    while (self->_videoReqDelay >= 0 && self->_countdownGeneration == generation) {
        co_await engine::WaitForSeconds(1.0);
        // An event can make the delay idle during this wait, and Update can then start a new
        // countdown. The old one must leave here, or both would count the new delay down.
        if (self->_countdownGeneration != generation) co_return;
        // A delay of 2 goes to 1, 0 and then -1, so it takes three waits to become idle.
        if (self->_videoReqDelay >= 0) --self->_videoReqDelay;
    }
}

void MoPubHelper::ShowRewardedVideo(int pos) {
    if (!_isInited) {
        Toast("Sorry, the ad failed to initialize, please restart the game!");
        return;
    }
    _curVideoPos = pos;
    if (!_videoCache.empty()) {
        // Taken out of the cache before it is shown, so the same load is not offered twice and
        // Update sees a unit to refill.
        std::string id = _videoCache.front();
        _videoCache.erase(_videoCache.begin());
        Log::Info(Cat("MoPubHelper: showing video ", id));
        Send("Mopub_ShowRewardedVideo");
        OnVedioClosedCallback.Raise(std::string());
        ads->ShowRewardedVideo(id);
    } else {
        OnVedioFailedCallback.Raise(std::string());
        Toast("The ad is loading, please wait a moment!");
    }
}

void MoPubHelper::RemoveFromCache(const std::string& id) {
    auto it = std::find(_videoCache.begin(), _videoCache.end(), id);
    if (it != _videoCache.end()) _videoCache.erase(it);
}

void MoPubHelper::Send(const char* event) {
    if (analytics) analytics->LogEvent(event);
}

void MoPubHelper::Toast(const std::string& text) {
    if (PlatformManager::Instance) PlatformManager::Instance->ShowToast(text);
    else Log::Info(Cat("MoPubHelper toast (no platform manager): ", text));
}

}  // namespace platform
