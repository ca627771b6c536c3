#include "PlatformWiring.h"

#include <cstdio>

#include "content/DesktopSheets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DataDir.h"
#include "engine/services/Resources.h"
#include "platform/PlatformServices.h"
#include "sdk/Desktop.h"
#include "sdk/EventLog.h"
#include "sdk/Scripted.h"

namespace app {

using engine::Cat;
using engine::Log;

void PlatformWiring::AddOptions(engine::App& app) {
    scripted_ = std::make_shared<sdk::ScriptedSdk>();
    // The set exists whichever kind is chosen, because its script commands are registered here,
    // before --sdk has been read. inUse stays false until Start picks this set.
    scripted_->inUse = false;
    sdk::RegisterSdkScriptCommands(*scripted_);
    app.commandLine().Add("--sdk", 1, "SET",
                          "outside services: desktop (stand-ins a player uses, the default) or scripted (events "
                          "delivered by the script's sdk commands)",
                          [this](const std::vector<std::string>& a) {
                              if (a[0] != "desktop" && a[0] != "scripted") return std::string("expects desktop or scripted");
                              kind_ = a[0];
                              return std::string();
                          });
    app.commandLine().Add("--settings-help", 0, "", "list the settings of zentrix-crumbix.conf and their defaults",
                          [](const std::vector<std::string>&) {
                              std::printf(
                                  "zentrix-crumbix.conf is read from the data folder, else beside the executable;\n"
                                  "lines are \"name = value\" ('#' starts a comment). Settings and defaults:\n%s",
                                  sdk::Settings::Describe().c_str());
                              // The process ends inside the callback; the return below only
                              // satisfies its string result type.
                              std::exit(0);
                              return std::string();
                          });
}

void PlatformWiring::Start(core::GameServices& services) {
    settings_ = sdk::Settings::Load({engine::DataDir::File("zentrix-crumbix.conf"),
                                     engine::Resources::ExecutableDir() / "zentrix-crumbix.conf"});
    if (settings_.config_url.empty()) {
        // The copy shipped with the game, so that it plays offline; any web address can replace it.
        if (auto file = engine::Resources::ResolvePath("config/zentrix-crumbix.json")) {
            settings_.config_url = "file://" + file->parent_path().string() + "/";
        } else {
            Log::Warning("Platform config: no shipped copy found; the download will fail and be retried");
            settings_.config_url = "file:///nonexistent/";
        }
    }
    if (kind_ == "scripted") {
        // The data folder is known now: the analytics lines go to its file.
        scripted_->eventAnalytics->log = std::make_shared<sdk::EventLog>();
        scripted_->inUse = true;
        sdk_ = scripted_->sdk;
    } else {
        sdk_ = sdk::MakeDesktopSdk(settings_, std::make_shared<content::DesktopSheets>(services));
    }
    Log::Info(Cat("Outside services: ", kind_));
    platform::CreatePlatformManagers(engine::World::Get().CreateObject("PlatformRoot"), sdk_, settings_, services);
}

}  // namespace app
