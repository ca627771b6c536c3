#pragma once

namespace engine {

// Easing curves shared by the animator's keys and the tweening library. Each maps progress 0..1 to
// eased progress with f(0) = 0 and f(1) = 1; back and elastic overshoot in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress outside 0..1 is clamped first, so the ends are exact for every curve.
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine
