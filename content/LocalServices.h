#pragma once
#include <optional>

#include "core/GameServices.h"

namespace engine {
class App;
}

namespace content {

// The platform facade's cash answers on a desktop without the platform layer: not a cash player
// unless the command line (--cash-player) or a script says so, and no downloaded doubling threshold.
class LocalPlatform final : public core::IPlatformService {
  public:
    bool showCash = false;
    std::optional<int> doubleLevel;
    bool CheckIsShowCash() const override { return showCash; }
    std::optional<int> CashDoubleLevel() const override { return doubleLevel; }
};

// Rewarded videos without an ad network: a request fails at once with a log line, so the screen
// gives its buttons back. A script can hold the next request and then answer it (reward, fail,
// close), as the ad network would.
class LocalVideos final : public core::IRewardedVideoService {
  public:
    bool hold = false;
    std::optional<core::VideoRewardAdPos> pending;
    int requests = 0;
    void ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) override;
};

// Installs both in `services` (unless something else is installed later) and registers their command
// line option and script commands: `cash player on|off`, `cash doublelevel N|none`, `set cash D`,
// `set tokens N`, `expect cash D`, `video hold`, `video reward|fail|close`, `expect videos N`.
void InstallLocalServices(core::GameServices& services, engine::App& app);

}  // namespace content
