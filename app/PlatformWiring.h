#pragma once
#include <memory>
#include <string>

#include "core/GameServices.h"
#include "engine/platform/App.h"
#include "sdk/Sdk.h"
#include "sdk/Scripted.h"
#include "sdk/Settings.h"

namespace app {

// The outside services of the run: the settings file, the chosen sdk set (desktop or scripted) and
// the long-lived managers over it.
class PlatformWiring {
  public:
    // Adds --sdk and --settings-help to the command line.
    void AddOptions(engine::App& app);
    // After the app started (the data folder is known): settings, the sdk set, the managers.
    void Start(core::GameServices& services);

    const sdk::Settings& settings() const { return settings_; }

  private:
    std::string kind_ = "desktop";
    sdk::Settings settings_;
    sdk::Sdk sdk_;
    // Made with the options, so that scripts can name its commands; used only when chosen.
    std::shared_ptr<sdk::ScriptedSdk> scripted_;
};

}  // namespace app
