#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace board {

// The scene's template holder: names of the item templates and the layer in which flying letters
// travel above all scene content. One per scene.
class SceneTemplateHolder : public engine::Component {
  public:
    static constexpr const char* kCellTemplate = "Cell";
    static constexpr const char* kLineWordTemplate = "LineWord";
    static constexpr const char* kRubyFlyTemplate = "RubyFly";

    static inline SceneTemplateHolder* instance = nullptr;

    std::string cell = kCellTemplate;
    std::string lineWord = kLineWordTemplate;
    std::string rubyFly = kRubyFlyTemplate;  // the flying coin
    engine::Ref<engine::Transform> textFlyTransform;

    void Awake() override;
    void OnDestroy() override;

    // The template names of the scene's holder, or the defaults when there is none.
    static const std::string& CellTemplate();
    static const std::string& LineWordTemplate();
    static const std::string& RubyFlyTemplate();
    // The fly layer, or null when the scene has none.
    static engine::Transform* FlyLayer();
};

}  // namespace board
