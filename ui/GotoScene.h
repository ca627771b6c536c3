#pragma once
#include "core/GameServices.h"
#include "engine/core/Input.h"
#include "presentation/ButtonHelper.h"

namespace ui {

// A button that switches scene; optionally a key does the same while no dialog is open.
class GotoScene : public presentation::ButtonHelper {
  public:
    int sceneIndex = 0;
    bool useScreenFader = true;
    bool useKeyCode = false;
    engine::KeyCode keyCode = engine::KeyCode::Escape;

    // The click sound, then the switch.
    void OnButtonClick() override;
    void Update() override;
};

}  // namespace ui
