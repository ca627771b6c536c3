#pragma once
#include <array>
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

// Whether frames come slowly: the median of the last few frame times is above a limit, so one
// long frame (a scene load, a garbage pause) is not taken for a slow renderer.
class SlowFrames {
public:
    static constexpr size_t kWindow = 3;
    void Add(float seconds);
    void Clear() { count_ = 0; }
    bool Slow(float limitSeconds) const;

private:
    std::array<float, kWindow> recent_{};
    size_t count_ = 0;  // frames added since Clear
};

// Keeps a screen that must draw many frames (a bar that moves one step a frame) from waiting on
// drawing: while it is active and frames come slower than `slowFrameSeconds`, the output's pixel
// ratio is halved, down to one. Leaving the screen gives the display its own ratio back. Only the
// web edition can change the ratio; elsewhere the guard looks once and stops.
class FrameRateGuard : public Component {
public:
    float slowFrameSeconds = 0.040f;  // slower than 25 frames a second

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    SlowFrames frames_;
    int skip_ = 0;       // frames not judged: the first of a screen, and those right after a change
    float cap_ = 0;      // the ratio asked for; 0: the display's own
    bool unable_ = false;  // the output cannot change its ratio
};

}  // namespace engine
