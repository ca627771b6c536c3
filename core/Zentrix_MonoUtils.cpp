/*
 * Gives flying items the bend of their path and hands out the scene's template names and fly layer
 * through the one registered instance.
 */
#include "core/Zentrix_MonoUtils.h"

#include <cmath>

#include "engine/Transform.h"

namespace core {

engine::Vec3 GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta) {
    const engine::Vec3 mid = (begin + end) * 0.5f;
    const float dx = end.x - begin.x, dy = end.y - begin.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Also true for a NaN length. Otherwise (0,0) to (4,0) with delta 1 gives (2,1).
    if (!(len > 1e-6f)) return mid;
    return {mid.x - dy / len * delta, mid.y + dx / len * delta, mid.z};
}

void Zentrix_MonoUtils::Awake() {
    instance = this;
}

void Zentrix_MonoUtils::OnDestroy() {
    // A holder destroyed after another has taken over must not unregister the newer one.
    if (instance == this) instance = nullptr;
}

const std::string& Zentrix_MonoUtils::CellTemplate() {
    static const std::string fallback = kCellTemplate;
    return instance ? instance->cell : fallback;
}

const std::string& Zentrix_MonoUtils::LineWordTemplate() {
    static const std::string fallback = kLineWordTemplate;
    return instance ? instance->lineWord : fallback;
}

engine::Transform* Zentrix_MonoUtils::FlyLayer() {
    return instance ? instance->textFlyTransform.Get() : nullptr;
}

}  // namespace core
