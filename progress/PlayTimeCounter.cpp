#include "progress/PlayTimeCounter.h"

#include <algorithm>
#include <cmath>

#include "core/Statistics.h"
#include "engine/core/Time.h"

namespace progress {

void PlayTimeCounter::Update() {
    if (paused_) return;
    pending_ += std::clamp(static_cast<double>(engine::Time::unscaledDeltaTime()), 0.0, kMaxFrameGap);
    if (pending_ >= kWriteEvery) Write();
}

void PlayTimeCounter::OnApplicationPause(bool paused) {
    if (paused) Write();
    paused_ = paused;
}

void PlayTimeCounter::OnDestroy() {
    Write();
}

void PlayTimeCounter::Write() {
    const double whole = std::floor(pending_);
    if (whole < 1) return;
    core::Statistics::AddSecondsPlayed(static_cast<int64_t>(whole));
    pending_ -= whole;
}

}  // namespace progress
