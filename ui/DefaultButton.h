#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace ui {

// Marks a dialog's default button: Return or Space presses it while its dialog is the front one,
// showing, and the button is in sight and interactable (so a button row still hidden waits).
// One press per key stroke, however many dialogs are open.
class DefaultButton : public engine::Component {
  public:
    void Update() override;

  private:
    static inline int64_t pressedFrame_ = -1;
};

}  // namespace ui
