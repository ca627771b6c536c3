/*
 * Sums frame times in doubles and turns steady-clock readings into frame lengths.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

void Time::Advance(double unscaled) {
    // A negative step counts as zero, so time does not run backwards.
    unscaled = std::max(0.0, unscaled);
    unscaledDelta_ = unscaled;
    delta_ = unscaled * timeScale_;
    unscaledTime_ += unscaled;
    time_ += delta_;
    ++frameCount_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

double Clock::NextDelta(double maxDelta) {
    if (fixedStep_ > 0) return fixedStep_;
    const uint64_t now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    if (last_ == 0) {
        last_ = now;
        return 0;
    }
    const double delta = static_cast<double>(now - last_) * 1e-9;
    last_ = now;
    // maxDelta can only raise the cap: 1.0 lets a 0.8 second gap through, while 0.1 still allows
    // 0.25.
    return std::min(delta, std::max(maxDelta, kMaxDelta));
}

}  // namespace engine
