#pragma once
#include <optional>

#include "core/GameServices.h"
#include "platform/PlatformServices.h"

namespace engine {
class App;
}

namespace content {

// The platform facade's cash answers: the platform manager's, unless the command line
// (--cash-player) or a script (`cash player`, `cash doublelevel`) has pinned them.
class LocalPlatform final : public platform::PlatformService {
  public:
    using PlatformService::PlatformService;
    std::optional<bool> showCash;
    // Set: this threshold; `doubleLevelPinned` with no value: as if no configuration was downloaded.
    std::optional<int> doubleLevel;
    bool doubleLevelPinned = false;
    bool CheckIsShowCash() const override;
    std::optional<int> CashDoubleLevel() const override;
};

// Installs it and the cash model in `services`, and registers the command line option and the
// script commands: `cash player on|off`, `cash doublelevel N|none`, `set cash D`, `set tokens N`,
// `expect cash D`.
void InstallLocalServices(core::GameServices& services, engine::App& app);

}  // namespace content
