#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace presentation {

class UICamera;

// Sizes and shows the four bars over the spare screen space around the design area, from the UI
// camera's adaptation. Re-applies at its first frame, after every scene load and on every screen
// size change, until it is disabled or destroyed.
class Cover : public engine::Component {
  public:
    // Side bars are anchored at the design area's left and right edges and grow outwards; the top
    // and bottom bars likewise. Cover sets their width (sides) or height (top/bottom) only.
    engine::Ref<engine::RectTransform> left, right, above, below;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Also sent before destruction: no notification reaches a destroyed cover.
    void OnDisable() override;

    // Needs a UICamera on the main camera; without one nothing changes.
    void UpdateCover();

  private:
    void Apply();
    void Unsubscribe();
    bool started_ = false;
    engine::Ref<UICamera> camera_;  // the camera whose size notification we hold
    engine::Event<>::Handle sizeHandle_ = 0;
};

}  // namespace presentation
