/*
 * Stores one key list per property and interpolates between neighbouring keys on request. SetCurve
 * filters and sorts the keys, and Sample relies on that order for its binary search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

AnimationClip& AnimationClip::SetCurve(AnimProperty property, std::vector<Keyframe> keys) {
    const size_t before = keys.size();
    std::erase_if(keys,
                  [](const Keyframe& k) { return !std::isfinite(k.time) || k.time < 0 || !Finite(k.value); });
    if (keys.size() != before)
        Log::Warning(Cat("AnimationClip ", name_, ": dropped ", before - keys.size(), " invalid key(s)"));
    // Stable, so keys with equal times keep their given order and can form a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves_[Index(property)] = std::move(keys);
    // Recomputed over all curves, since the replaced one may have been the longest.
    length_ = 0;
    for (const auto& curve : curves_)
        if (!curve.empty()) length_ = std::max(length_, curve.back().time);
    return *this;
}

bool AnimationClip::Empty() const {
    return std::all_of(curves_.begin(), curves_.end(), [](const auto& c) { return c.empty(); });
}

Vec3 AnimationClip::Sample(AnimProperty property, float time) const {
    const auto& keys = curves_[Index(property)];
    if (keys.empty()) return {};
    if (loop_ && length_ > 0) {
        // Wraps by the clip's length, not the curve's: a shorter curve holds its last key until
        // the whole clip restarts. A time of exactly length_ becomes 0.
        time = std::fmod(time, length_);
        // fmod keeps the sign: -0.5 in a clip of 2 seconds becomes 1.5.
        if (time < 0) time += length_;
    }
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return Vec3::Lerp(a.value, b.value, Evaluate(b.ease, (time - a.time) / span));
}

}  // namespace engine
