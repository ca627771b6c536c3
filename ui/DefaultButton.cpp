/*
 * Turns Return or Space into a click on the button of the same object, provided its dialog is the
 * front one.
 */
#include "ui/DefaultButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "ui/BasePanel.h"
#include "ui/PanelManager.h"

namespace ui {
using namespace engine;

void DefaultButton::Update() {
    if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::Space)) return;
    if (pressedFrame_ == Time::frameCount()) return;
    Button* button = gameObject()->GetComponent<Button>();
    if (!button || !button->IsInteractable()) return;
    BasePanel* panel = gameObject()->GetComponentInParent<BasePanel>();
    if (!panel || !panel->IsShowing()) return;
    if (PanelManager* m = panel->manager.Get())
        if (m->current.Get() != panel) return;
    // Stamped before the click: its handlers may bring another dialog to the front, whose default
    // button could still update in this frame.
    pressedFrame_ = Time::frameCount();
    button->onClick.Raise();
}

}  // namespace ui
