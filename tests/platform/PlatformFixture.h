#pragma once
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "core/Catalogue.h"
#include "core/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/WebClient.h"
#include "platform/AdNetworkManager.h"
#include "platform/PlatformManager.h"
#include "platform/PlatformServices.h"
#include "sdk/Scripted.h"
#include "sdk/Settings.h"

// The long-lived managers over a scripted set, on a fresh world, with a catalogue of one sub-chapter
// of 60 levels numbered 1..60 (so the furthest position (0, 0, i) is level i + 1).
class PlatformTest : public EngineTest {
  protected:
    sdk::ScriptedSdk set;
    sdk::Settings settings;
    core::GameServices services;
    engine::GameObject* root = nullptr;  // the managers' object, made by Boot

    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        core::LevelData data;
        data.parts.push_back({"Part", 1, 60, {}});
        for (int i = 1; i <= 60; ++i) data.levels.push_back({"ABC", i, {"CAB"}, {}});
        services.SetCatalogue(core::Catalogue::FromLevelData(data));
        // Nothing answers here: a download fails at once unless a test serves one.
        settings.config_url = "http://127.0.0.1:9/";
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }
    // Creates the managers; `frames` frames let their Start run.
    void Boot(int frames = 1) {
        root = engine::World::Get().CreateObject("PlatformRoot");
        platform::CreatePlatformManagers(root, set.sdk, settings, services);
        Frames(frames);
    }
    // One of the managers Boot made.
    template <typename T>
    T* Manager() const {
        return root ? root->GetComponent<T>() : nullptr;
    }
    // Configures the platform manager with the scripted phone helper and no configuration server.
    void ConfigureWithPhone() {
        platform::PlatformManager::Setup setup;
        setup.helper = set.phone;
        setup.services = &services;
        setup.configBaseUrl = settings.config_url;
        Manager<platform::PlatformManager>()->Configure(setup);
    }
    // Frames with the web client polled, as the app loop does.
    void WebFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::WebClient::Main().Poll();
            Frame();
        }
    }
    static void SetFurthestLevel(int index) {
        core::Prefs::SetUnlockedChapter(0);
        core::Prefs::SetUnlockedSubChapter(0);
        core::Prefs::SetUnlockedLevel(index);
    }
    // Ads initialised and every unit loaded.
    void ReadyVideos() {
        set.ads->OnSdkInitializedEvent.Raise("x");
        for (const auto& id : Manager<platform::AdNetworkManager>()->videoRewardIds()) set.ads->DeliverLoaded(id);
    }
};

// A loopback server with one configuration text.
class ConfigServer {
  public:
    explicit ConfigServer(std::string body, int status = 200) {
        server_.Get("/zentrix-crumbix.json", [this, body, status](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            res.set_content(body, "application/json");
        });
        // One request per connection: the client never waits on a connection the server keeps idle.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::atomic<int> hits{0};

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
