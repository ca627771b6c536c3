/*
 * Offers the template names and fly layer of the live instance through static calls. The names
 * have built-in defaults for a scene without one, while the fly layer is then null and callers
 * must check it.
 */
#include "board/Zentrix_MonoUtils.h"

#include "engine/core/Transform.h"

namespace core {

void Zentrix_MonoUtils::Awake() {
    instance = this;
}

void Zentrix_MonoUtils::OnDestroy() {
    // Leaves the pointer alone when another instance has replaced this one.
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

const std::string& Zentrix_MonoUtils::RubyFlyTemplate() {
    static const std::string fallback = kRubyFlyTemplate;
    return instance ? instance->rubyFly : fallback;
}

engine::Transform* Zentrix_MonoUtils::FlyLayer() {
    return instance ? instance->textFlyTransform.Get() : nullptr;
}

}  // namespace core
