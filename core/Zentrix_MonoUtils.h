#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace core {

// The control point of the three-point arcs that letters, words and coins fly along: the midpoint
// of begin and end moved by `delta` along the left-hand normal (-dy, dx) of end - begin.
// Coincident points give the midpoint.
engine::Vec3 GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta);

// The scene's template holder: names of the item templates and the layer in which flying letters
// travel above all scene content. One per scene.
class Zentrix_MonoUtils : public engine::Component {
  public:
    static constexpr const char* kCellTemplate = "Cell";
    static constexpr const char* kLineWordTemplate = "LineWord";

    static inline Zentrix_MonoUtils* instance = nullptr;

    std::string cell = kCellTemplate;
    std::string lineWord = kLineWordTemplate;
    engine::Ref<engine::Transform> textFlyTransform;

    void Awake() override;
    void OnDestroy() override;

    // The template names of the scene's holder, or the defaults when there is none.
    static const std::string& CellTemplate();
    static const std::string& LineWordTemplate();
    // The fly layer, or null when the scene has none.
    static engine::Transform* FlyLayer();
};

}  // namespace core
