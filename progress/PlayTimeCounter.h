#pragma once
#include "engine/core/Component.h"

namespace progress {

// Counts the time the game runs in front of the player into the statistics: whole seconds are
// written every few seconds and when the game is paused or closed (a frame gap longer than
// kMaxFrameGap, a sleeping machine, counts as that much and no more).
class PlayTimeCounter : public engine::Component {
  public:
    static constexpr double kWriteEvery = 5.0;
    static constexpr double kMaxFrameGap = 5.0;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void Write();

    double pending_ = 0;
    bool paused_ = false;
};

}  // namespace progress
