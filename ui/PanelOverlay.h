#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace ui {

class PanelManager;

// The dimming image behind the dialogs: on while any dialog is open, off when the last one
// begins to close or a scene has loaded. It fades rather than snaps, but stops taking presses at
// once when it turns off.
class PanelOverlay : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.2f;
    engine::Ref<engine::Image> overlay;
    engine::Ref<PanelManager> manager;  // the manager it follows, set by the layout

    void Awake() override;
    // Follows `manager` (listeners bound to this overlay).
    void Start() override;

    bool IsOn() const { return on_; }
    void SetOn(bool on, bool instant = false);

  private:
    bool on_ = false;
    float dim_ = 0.6f;  // the image's own alpha at creation
};

}  // namespace ui
