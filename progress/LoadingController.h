#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace core {
class Catalogue;
class PlayState;
}

namespace progress {

// A horizontal bar: `value` 0..1 is the filled share of `fill`.
class Slider : public engine::Component {
  public:
    engine::Ref<engine::Image> fill;
    float value() const { return value_; }
    void SetValue(float v);

  private:
    float value_ = 0;
};

// The start-up scene's loader: copies the stored furthest position into the played position, loads
// the home scene in the background with its activation held, fills the bar one percent a frame,
// then waits 1 s, requires a network connection (the retry panel otherwise), waits 1 s more and lets
// the home scene take over.
class LoadingController : public engine::Component {
  public:
    core::PlayState* play = nullptr;  // the level in play; set by the scene builder
    const core::Catalogue* catalogue = nullptr;  // the levels shown; set by the builder
    static constexpr int kHomeScene = 1;
    static constexpr float kWaitSeconds = 1.0f;

    engine::Ref<engine::Text> loadingBarText;
    engine::Ref<engine::GameObject> alertPanel;  // the no-network panel with its retry button
    engine::Ref<Slider> slider;                  // empty: the one on the object named "Slider"
    int currentProgress = 0;
    int targetProgress = 0;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::GameObject> desc;  // shown only to players who have cash
    std::shared_ptr<engine::AsyncOperation> async;

    void Start() override;
    void OnDestroy() override;
    // The retry button of alertPanel.
    void ReTry();
    void StartGame();

    // "LOADING:37%" for a bar at 0.37.
    static std::string BarText(float value);

  private:
    engine::Routine LoadingRoutine();
    engine::Routine BarRoutine();
    engine::Routine StartGameRoutine();
    void SetBar(float value);
};

}  // namespace progress
