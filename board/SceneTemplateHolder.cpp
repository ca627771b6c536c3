/*
 * Gives static access to one live component's template names and fly layer. Without a live
 * instance the names fall back to the built-in constants and the layer is null.
 */
#include "board/SceneTemplateHolder.h"

#include "engine/core/Transform.h"

namespace board {

void SceneTemplateHolder::Awake() {
    instance = this;
}

void SceneTemplateHolder::OnDestroy() {
    // A second holder may have taken the pointer since, so only its current owner clears it.
    if (instance == this) instance = nullptr;
}

const std::string& SceneTemplateHolder::CellTemplate() {
    static const std::string fallback = kCellTemplate;
    return instance ? instance->cell : fallback;
}

const std::string& SceneTemplateHolder::LineWordTemplate() {
    static const std::string fallback = kLineWordTemplate;
    return instance ? instance->lineWord : fallback;
}

const std::string& SceneTemplateHolder::RubyFlyTemplate() {
    static const std::string fallback = kRubyFlyTemplate;
    return instance ? instance->rubyFly : fallback;
}

engine::Transform* SceneTemplateHolder::FlyLayer() {
    return instance ? instance->textFlyTransform.Get() : nullptr;
}

}  // namespace board
