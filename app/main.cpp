#include <string>

#include "content/ErrorScene.h"
#include "content/GameScene.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/GameState.h"
#include "core/Global.h"
#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/core/Log.h"
#include "economy/MoneyManager.h"
#include "net/HttpManager.h"

namespace {
using content::kGameSceneIndex;

// The game server's address for this run (none by default: the game then runs without one).
std::string gGameServer;

void AddGameOptions(engine::App& app) {
    app.commandLine().Add("--game-server", 1, "URL", "talk to the game server at URL (http or https)",
                          [](const std::vector<std::string>& a) {
                              const std::string reason = net::HttpManager::CheckServerAddress(a[0]);
                              if (!reason.empty()) return "the address " + reason;
                              gGameServer = a[0];
                              return std::string();
                          });
    app.commandLine().Add("--level", 3, "W S L", "open the game scene on chapter W, sub-chapter S, level L (0-based)",
                          [&app](const std::vector<std::string>& a) {
                              int w = 0, s = 0, l = 0;
                              if (!engine::ParseInt(a[0], &w) || !engine::ParseInt(a[1], &s) ||
                                  !engine::ParseInt(a[2], &l) || w < 0 || s < 0 || l < 0)
                                  return std::string("expects three whole numbers >= 0");
                              core::GameState::currentWorld = w;
                              core::GameState::currentSubWorld = s;
                              core::GameState::currentLevel = l;
                              app.options().scene = std::to_string(kGameSceneIndex);
                              return std::string();
                          });
}

// The level data is needed before any screen can show a puzzle; without it the player gets an
// explanation instead of a broken board.
void LoadContent(engine::App& app) {
    std::string error;
    if (core::Global::LoadCatalogue(&error)) return;
    content::SetErrorMessage("Level data missing",
                             "The game's level data (resource \"levels\") could not be loaded, so no puzzle can "
                             "be shown. Reinstalling the game should fix this.\n\n" + error);
    app.options().scene = std::to_string(content::kErrorSceneIndex);
}

// With a game server, the start-up exchange (version, then user data) runs in the background while
// the screens come up: the web client is polled by the frame loop, so nothing waits for it.
void StartGameServer() {
    if (gGameServer.empty()) return;
    net::HttpManager& http = net::HttpManager::Instance();
    if (!http.SetServerAddress(gGameServer)) return;
    http.SetCoinSetter(&economy::MoneyManager::SetBalance);
    http.StartUp();
}
}  // namespace

int main(int argc, char** argv) {
    // Lives for the whole run: every scene hands it to its components.
    static core::GameServices services;
    content::RegisterScenes(services);
    engine::App& app = engine::App::Get();
    AddGameOptions(app);
    app.onStarted().Add([&app] {
        LoadContent(app);
        StartGameServer();
    });
    return app.Main(argc, argv);
}
