#pragma once
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace economy {

// The cash counter of a screen (tag "CashTag"): writes the total every frame, and is visible and
// pressable only for players who are offered cash. Its button opens the withdrawal dialog.
class CashUpdate : public engine::Component {
  public:
    static constexpr const char* kTag = "CashTag";

    engine::Ref<engine::Text> cashLab;  // may be empty
    // Handed on by the scene wrapper; unset means the logging stand-ins.
    core::GameServices* services = nullptr;

    void Start() override;
    void Update() override;

    // The label shows GetCashStr of the total.
    void UpdateCash();
    // Alpha 1 and pressable for a cash player, alpha 0 and inert otherwise.
    void UpdateState();
    // Opens the withdrawal dialog in place of the one in front.
    void OpenCash();

  private:
    core::GameServices& Services() const { return services ? *services : core::GameServices::Unwired(); }
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<engine::Button> button_;
};

}  // namespace economy
