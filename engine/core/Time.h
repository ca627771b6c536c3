#pragma once
#include <cstdint>

namespace engine {

// Frame time, sampled once per frame by the world. Game time is scaled by timeScale; unscaled is not.
class Time {
public:
    static float deltaTime() { return static_cast<float>(delta_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    // Negative scales are clamped to 0 (time stops).
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return frameCount_; }

    // Advances one frame by `unscaled` seconds. Called by the world only.
    static void Advance(double unscaled);
    static void Reset();

private:
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline int64_t frameCount_ = 0;
};

// Where each frame's duration comes from: the wall clock (capped, so a stall doesn't jump the game),
// or a fixed step for headless runs and tests.
class Clock {
public:
    static constexpr double kMaxDelta = 0.25;
    void UseFixedStep(double step) { fixedStep_ = step; }
    void UseRealTime() { fixedStep_ = 0; }
    bool IsFixed() const { return fixedStep_ > 0; }
    double FixedStep() const { return fixedStep_; }
    // Seconds since the previous call (the first call gives one step, or 0 for real time), at most
    // maxDelta: a loop that chose to sleep longer passes that sleep, so scheduled waits keep time.
    double NextDelta(double maxDelta = kMaxDelta);

private:
    double fixedStep_ = 0;
    uint64_t last_ = 0;
};

}  // namespace engine
