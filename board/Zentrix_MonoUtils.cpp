#include "board/Zentrix_MonoUtils.h"

#include "engine/core/Transform.h"

namespace core {

void Zentrix_MonoUtils::Awake() {
    instance = this;
}

void Zentrix_MonoUtils::OnDestroy() {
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
