#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "PlatformWiring.h"
#include "content/ErrorScene.h"
#include "content/GameScene.h"
#include "content/LocalServices.h"
#include "content/SaveNotice.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/CatalogueLoader.h"
#include "core/Global.h"
#include "core/Ledger.h"
#include "core/LocalClock.h"
#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Resources.h"
#include "engine/services/Device.h"
#include "engine/services/PlayerPrefs.h"
#include "net/HttpManager.h"
#include "platform/PlatformManager.h"

namespace {
using content::kGameSceneIndex;
// A headless run has no real network to ask about: start-up goes on unless told otherwise.
std::optional<bool> networkOverride;

// The game server's address for this run (none by default: the game then runs without one).
std::string gGameServer;

// --ledger: every stored change of coins, cash and tokens as a JSON line, read without writing to
// the folder (a store from before the ledger shows the opening rows it will get).
int PrintLedger(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / "settings.db").string();
    std::string error;
    if (!engine::PlayerPrefs::OpenForReading(path, &error)) {
        std::fprintf(stderr, "zentrix-crumbix: the ledger cannot be read: %s\n", error.c_str());
        return 1;
    }
    const core::PlayState play;
    const auto balances = play.LedgerBalances();
    std::array<int64_t, 3> sums{};
    for (const core::LedgerRow& row : core::Ledger::Rows(&balances)) {
        std::printf("%s\n", row.ToJson().c_str());
        sums[static_cast<std::size_t>(row.currency)] += row.amount;
    }
    for (const core::Currency c : core::kCurrencies) {
        const auto i = static_cast<std::size_t>(c);
        if (sums[i] == balances[i]) continue;
        std::fprintf(stderr,
                     "zentrix-crumbix: the %s rows sum to %lld but the balance is %lld (%s); the game adds a "
                     "repair row when it next opens this folder\n",
                     std::string(core::CurrencyName(c)).c_str(), static_cast<long long>(sums[i]),
                     static_cast<long long>(balances[i]), c == core::Currency::Cash ? "cents" : "whole units");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void AddGameOptions(engine::App& app, core::PlayState& play) {
    app.commandLine().Add("--game-server", 1, "URL", "talk to the game server at URL (http or https)",
                          [](const std::vector<std::string>& a) {
                              const std::string reason = net::HttpManager::CheckServerAddress(a[0]);
                              if (!reason.empty()) return "the address " + reason;
                              gGameServer = a[0];
                              return std::string();
                          });
    app.commandLine().Add("--level", 3, "W S L", "open the game scene on chapter W, sub-chapter S, level L (0-based)",
                          [&app, &play](const std::vector<std::string>& a) {
                              int w = 0, s = 0, l = 0;
                              if (!engine::ParseInt(a[0], &w) || !engine::ParseInt(a[1], &s) ||
                                  !engine::ParseInt(a[2], &l) || w < 0 || s < 0 || l < 0)
                                  return std::string("expects three whole numbers >= 0");
                              play.SetPlayed({w, s, l});
                              app.options().scene = std::to_string(kGameSceneIndex);
                              return std::string();
                          });
    app.commandLine().Add("--clock", 1, "YYYY-MM-DD", "play as if the local date were this day (tests)",
                          [](const std::vector<std::string>& a) {
                              const auto date = core::CalendarDate::Parse(a[0]);
                              if (!date) return std::string("expects a real day as YYYY-MM-DD, got " + a[0]);
                              core::LocalClock::SetTodayOverride(*date);
                              return std::string();
                          });
    app.commandLine().Add("--network", 1, "on|off", "act as if the network were reachable or not (headless runs: on)",
                          [](const std::vector<std::string>& a) {
                              if (a[0] != "on" && a[0] != "off") return std::string("expects on or off, got " + a[0]);
                              networkOverride = a[0] == "on";
                              return std::string();
                          });
    app.commandLine().Add("--ledger", 0, "",
                          "print every change of coins, cash and tokens in the data folder, one JSON object a "
                          "line, and exit",
                          [&app](const std::vector<std::string>&) {
                              app.RunInstead([&app] { return PrintLedger(app.DataFolder()); });
                              return std::string();
                          });
}

// Loads the catalogue on a worker and installs it in the services, which hand it to every screen.
struct CatalogueStart {
    core::GameServices& services;
    core::CatalogueLoader loader;
    // Whether the loading screen comes up before the catalogue is in place.
    bool loading = false;

    bool Install(std::string* error) {
        auto catalogue = loader.Take(error);
        if (!catalogue) return false;
        services.SetCatalogue(std::move(*catalogue));
        return true;
    }
};

// The loading screen is the first: it shows no puzzle, so its first picture does not wait for the
// catalogue.
bool LoadingScreenFirst(engine::App& app) {
    const std::string& first = app.options().scene;
    return first.empty() || first == "0";
}

void ShowCatalogueError(engine::App& app, core::GameServices& services, const std::string& error) {
    content::SetErrorMessage(services, "Level data missing",
                             "The game's level data (resource \"levels\") could not be loaded, so no puzzle can "
                             "be shown. Reinstalling the game should fix this.\n\n" + error);
    app.options().scene = std::to_string(content::kErrorSceneIndex);
}

// The level data is needed before any screen can show a puzzle; without it the player gets an
// explanation instead of a broken board.
void LoadContent(engine::App& app, CatalogueStart& start) {
    if (networkOverride || app.options().headless) engine::Device::SetReachabilityOverride(networkOverride.value_or(true));
    // The loading screen waits for the catalogue itself, which loads once its first picture is
    // shown; any other first screen waits for it here. A missing file is known at once and gets
    // the error screen from the start.
    if (LoadingScreenFirst(app) && engine::Resources::ResolvePath(core::CatalogueLoader::kLevelsResource)) {
        start.loading = true;
        return;
    }
    std::string error;
    if (!start.Install(&error)) ShowCatalogueError(app, start.services, error);
}

// Behind the loading screen: starts the catalogue's worker in the frame after the first picture
// (a run that ends with that picture never loads it), then installs it once it is read, or
// switches to the error screen. On the virtual clock of a headless run it waits for it in that
// frame, so scripted runs see it at the same frame every time.
class CatalogueInstaller : public engine::Component {
  public:
    CatalogueStart* start = nullptr;
    engine::App* app = nullptr;
    int64_t shownFrame = -1;

    void Update() override {
        if (!start || !app) return;
        if (shownFrame < 0) {
            shownFrame = engine::Time::frameCount();
            return;
        }
        if (!started_) {
            if (engine::Time::frameCount() <= shownFrame) return;
            start->loader.Start();
            started_ = true;
        }
        if (!start->loader.Ready() && !app->options().headless) return;
        std::string error;
        if (!start->Install(&error)) {
            ShowCatalogueError(*app, start->services, error);
            engine::SceneManager::LoadScene(content::kErrorSceneIndex);
        }
        engine::World::Get().Destroy(gameObject());
    }

  private:
    bool started_ = false;
};

void FinishLoadingCatalogue(engine::App& app, CatalogueStart& start) {
    if (!start.loading) return;
    start.loading = false;
    engine::GameObject* go = engine::World::Get().CreateObject("CatalogueInstaller");
    go->DontDestroyOnLoad();
    auto* installer = go->AddComponent<CatalogueInstaller>();
    installer->start = &start;
    installer->app = &app;
}

// With a game server, the start-up exchange (version, then user data) runs in the background while
// the screens come up: the web client is polled by the frame loop, so nothing waits for it.
void StartGameServer(const sdk::Settings& settings, core::GameServices& services) {
    // The client's refusals ("Input Error!") reach the player whether or not a server is set.
    net::HttpManager::Instance().onToast.Add([&services](const std::string& text) { services.Platform().ShowToast(text); });
    // The command line wins over the settings file.
    const std::string address = gGameServer.empty() ? settings.game_server_url : gGameServer;
    if (address.empty()) return;
    net::HttpManager& http = net::HttpManager::Instance();
    if (!http.SetServerAddress(address)) return;
    http.SetPlayState(&services.Play());
    http.SetCatalogue(&services.Catalogue());
    http.StartUp();
}
}  // namespace

int main(int argc, char** argv) {
    // Lives for the whole run: every scene hands it to its components.
    static core::GameServices services;
    static app::PlatformWiring platformWiring;
    content::RegisterScenes(services);
    engine::App& app = engine::App::Get();
    content::InstallLocalServices(services, app);
    AddGameOptions(app, services.Play());
    platformWiring.AddOptions(app);
    // The catalogue loads on a worker while the display and the services start.
    CatalogueStart catalogue{services, {}, false};
    // Any first screen but the loading screen needs it at once: it loads while the display starts.
    app.onLogReady().Add([&app, &catalogue] {
        if (!LoadingScreenFirst(app)) catalogue.loader.Start();
    });
    app.onStarted().Add([&app, &catalogue] {
        services.Play().CheckLedger();
        platformWiring.Start(services);
        LoadContent(app, catalogue);
        content::EnsureSaveNotice();
        StartGameServer(platformWiring.settings(), services);
    });
    engine::SceneManager::sceneLoaded().Add(
        [&app, &catalogue](int, const std::string&) { FinishLoadingCatalogue(app, catalogue); });
    const int status = app.Main(argc, argv);
    // Before the statics go: the worker never outlives what it uses.
    catalogue.loader.Wait();
    return status;
}
