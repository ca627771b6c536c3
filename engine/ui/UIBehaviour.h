#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of the UI components: enabling one installs the UI system (drawing, layout, event system,
// the script text reader). Subclasses overriding OnEnable call this one.
class UIBehaviour : public Component {
  public:
    void OnEnable() override;
    // The object's rect transform, or null when it was created with a plain Transform.
    RectTransform* rectTransform() const;
};

}  // namespace engine
