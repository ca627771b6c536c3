#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/anim/Ease.h"

namespace engine {

// What a clip can drive. Scale and alpha are absolute; position and rotation are offsets from the
// object's rest pose (taken at the animator's first frame), so one clip fits every instance.
enum class AnimProperty { Scale, Alpha, PositionOffset, RotationOffset };
constexpr int kAnimPropertyCount = 4;

// One key. `ease` shapes the segment that ends at this key (the first key's ease is unused).
// Scalar properties (alpha, rotation) read value.x; a float key for scale means a uniform scale.
struct Keyframe {
    float time = 0;
    Vec3 value{};
    Ease ease = Ease::Linear;
    Keyframe(float t, float v, Ease e = Ease::Linear) : time(t), value(v, v, v), ease(e) {}
    Keyframe(float t, Vec3 v, Ease e = Ease::Linear) : time(t), value(v), ease(e) {}
};

// A named set of key-framed curves, immutable once built and shared between animator instances.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false);

    // Replaces the curve of one property. Keys are sorted by time; keys with a negative or
    // non-finite time or value are dropped with a logged warning. An empty list removes the curve.
    AnimationClip& Scale(std::vector<Keyframe> keys) {
        return SetCurve(AnimProperty::Scale, std::move(keys));
    }
    AnimationClip& Alpha(std::vector<Keyframe> keys) {
        return SetCurve(AnimProperty::Alpha, std::move(keys));
    }
    AnimationClip& PositionOffset(std::vector<Keyframe> keys) {
        return SetCurve(AnimProperty::PositionOffset, std::move(keys));
    }
    AnimationClip& RotationOffset(std::vector<Keyframe> keys) {
        return SetCurve(AnimProperty::RotationOffset, std::move(keys));
    }
    AnimationClip& SetCurve(AnimProperty property, std::vector<Keyframe> keys);
    AnimationClip& SetLoop(bool loop) {
        loop_ = loop;
        return *this;
    }

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    // Seconds: the time of the last key over all curves (0 for a clip of single keys).
    float length() const { return length_; }
    bool Has(AnimProperty property) const { return !curves_[Index(property)].empty(); }
    bool Empty() const;
    // The property's value at `time` seconds (wrapped for a looping clip, held at the ends otherwise).
    Vec3 Sample(AnimProperty property, float time) const;

private:
    static size_t Index(AnimProperty p) { return static_cast<size_t>(p); }
    std::string name_;
    bool loop_;
    float length_ = 0;
    std::array<std::vector<Keyframe>, kAnimPropertyCount> curves_;
};

}  // namespace engine
