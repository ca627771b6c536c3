#pragma once
#include "core/Progression.h"
#include "engine/core/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Animator;
}

namespace progress {

// The level-complete dialog's panel: in its first frame it moves the played position on to the
// next level, and the furthest one with it when the won level was the furthest.
class ResultPanel : public ::ui::BasePanel {
  public:
    static constexpr float kTitleDelay = 0.35f;

    engine::Ref<engine::Animator> titleAnim;
    int numLevels = 0;
    bool isLastLevel = false;
    int subWorld = 0;
    int level = 0;
    // What the advance did; finishedEveryLevel tells the holder to say so.
    core::AdvanceResult advance;

    void Start() override;
    void CheckUnlock();
    void ShowTitle();
    void NextClick();
    void LeaderboardClick();

  private:
    bool checked_ = false;
};

}  // namespace progress
