/*
 * Lets test code run the process-wide App by hand: construction initialises it headless, each
 * action advances it by whole frames, and destruction shuts it down. Gestures and scripts are
 * advanced between frames until they report their end, with a cap on the frames so that one that
 * never ends cannot hang a test. App and Input are reached through static calls, so drivers share
 * them and must not overlap.
 */
#include "engine/testing/GameDriver.h"

#include <filesystem>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/platform/InputDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/core/Time.h"

namespace engine {

GameDriver::GameDriver(std::string scene, std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) {
        std::random_device rd;
        dataDir_ = (std::filesystem::temp_directory_path() / ("zc-driver-" + std::to_string(rd()))).string();
        // Only a folder named here is removed later; one given by the caller is left in place.
        ownsDir_ = true;
    }
    AppOptions options;
    options.headless = true;
    options.dataDir = dataDir_;
    options.scene = std::move(scene);
    // A failed start does not throw, so callers have to check ok().
    ok_ = App::Get().Init(options);
}

GameDriver::~GameDriver() {
    App::Get().Shutdown();
    Input::Reset();
    if (ownsDir_) {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) App::Get().Frame();
}

void GameDriver::StepSeconds(double seconds) {
    // The small tolerance in the loop absorbs rounding: ten steps of 0.1 add up to just under 1.0
    // and would otherwise cost an eleventh frame.
    const double until = Time::unscaledTime() + seconds;
    while (Time::unscaledTime() + 1e-9 < until) App::Get().Frame();
}

void GameDriver::RunUntil(const std::function<bool()>& step) {
    // Same rhythm as scripts: the gesture's next event goes in before each frame.
    for (int guard = 0; guard < 100000; ++guard) {
        // At least one frame runs, and none follows once the step reports its end.
        App::Get().Frame();
        if (step()) return;
    }
}

bool GameDriver::Tap(const std::string& nameOrPath) {
    GameObject* go = GameObject::Find(nameOrPath);
    if (!go) return false;
    // The screen position is worked out once, before the first frame, so the tap does not follow
    // an object that moves.
    RunUntil(InputDriver::Tap(InputDriver::ObjectToScreen(go)));
    return true;
}

void GameDriver::TapDesign(Vec2 designPixels) { RunUntil(InputDriver::Tap(InputDriver::DesignToScreen(designPixels))); }

void GameDriver::Drag(Vec2 fromDesign, Vec2 toDesign, double seconds) {
    RunUntil(InputDriver::Drag(InputDriver::DesignToScreen(fromDesign), InputDriver::DesignToScreen(toDesign), seconds));
}

void GameDriver::Key(KeyCode key) {
    Input::InjectKeyDown(key);
    Step();
}

void GameDriver::Type(const std::string& text) {
    Input::InjectText(text);
    Step();
}

bool GameDriver::RunScript(const std::string& text, std::string* error) {
    ScriptRunner runner;
    if (!runner.LoadText(text, "script")) {
        if (error) *error = runner.error();
        return false;
    }
    for (int guard = 0; guard < 1000000 && !runner.finished(); ++guard) {
        runner.Tick();
        // The last Tick may finish the script, and then no further frame runs.
        if (runner.finished()) break;
        App::Get().Frame();
    }
    if (error) *error = runner.error();
    return !runner.failed();
}

GameObject* GameDriver::Find(const std::string& nameOrPath) const { return GameObject::Find(nameOrPath); }

int GameDriver::SceneIndex() const { return SceneManager::GetActiveScene().buildIndex; }

}  // namespace engine
