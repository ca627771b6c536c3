#include "engine/platform/FrameRateGuard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Graphics.h"

namespace engine {

void SlowFrames::Add(float seconds) {
    recent_[count_ % kWindow] = seconds;
    ++count_;
}

bool SlowFrames::Slow(float limitSeconds) const {
    if (count_ < kWindow) return false;
    std::array<float, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    return sorted[kWindow / 2] > limitSeconds;
}

namespace {
// A scene's first frame includes its loading; the frame after a resize re-rasterises text and
// images once.
constexpr int kSettleFrames = 1;
}  // namespace

void FrameRateGuard::OnEnable() {
    frames_.Clear();
    skip_ = kSettleFrames;
}

void FrameRateGuard::Update() {
    if (unable_) return;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    Graphics& g = Graphics::Get();
    // Only a frame right after one that drew measures drawing: after an idle frame the loop waited.
    if (!g.presented()) {
        frames_.Clear();
        return;
    }
    frames_.Add(Time::unscaledDeltaTime());
    if (!frames_.Slow(slowFrameSeconds)) return;
    const float now = g.pixelScale();
    if (now <= 1.0f) return;  // as few pixels as the page has points already
    const float cap = std::max(1.0f, now / 2);
    if (!g.CapPixelRatio(cap)) {
        unable_ = true;
        return;
    }
    Log::Info(Cat("Graphics: frames take ", int(Time::unscaledDeltaTime() * 1000), " ms at ", now,
                  " pixels a point; drawing at ", cap, " until this screen is left"));
    cap_ = cap;
    frames_.Clear();
    skip_ = kSettleFrames;
}

void FrameRateGuard::OnDisable() {
    if (cap_ <= 0) return;
    cap_ = 0;
    if (!Graphics::Get().CapPixelRatio(0)) Log::Warning("Graphics: the display's pixel ratio could not be restored");
}

}  // namespace engine
