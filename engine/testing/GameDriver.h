#pragma once
#include <string>

#include "engine/platform/App.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Boots the real app headless on the virtual clock for scene tests: step frames, inject taps, drags,
// keys and text, and look at objects. One driver at a time; it shuts the app down when it goes.
class GameDriver {
public:
    // `dataDir` empty: a fresh temporary folder, removed afterwards.
    explicit GameDriver(std::string scene = "", std::string dataDir = "");
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    bool ok() const { return ok_; }
    const std::string& dataDir() const { return dataDir_; }

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Taps the object's centre (press one frame, release the next); false when no active object matches.
    bool Tap(const std::string& nameOrPath);
    void TapDesign(Vec2 designPixels);
    void Drag(Vec2 fromDesign, Vec2 toDesign, double seconds);
    void Key(KeyCode key);
    void Type(const std::string& text);
    // Runs script text to its end; false with the error when it fails.
    bool RunScript(const std::string& text, std::string* error = nullptr);

    GameObject* Find(const std::string& nameOrPath) const;
    int SceneIndex() const;

private:
    void RunUntil(const std::function<bool()>& step);
    bool ok_ = false;
    bool ownsDir_ = false;
    std::string dataDir_;
};

}  // namespace engine
