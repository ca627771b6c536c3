/*
 * Each frame shows or hides the counter by the platform's answer, then brings its label up to the
 * stored total; a press goes through OpenCash to the dialog service. Start looks up the canvas
 * group and the button that the later calls use, and whichever is absent is passed over.
 */
#include "economy/CashUpdate.h"

#include "core/Global.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace economy {

void CashUpdate::Start() {
    canvasGroup_ = gameObject()->GetComponent<engine::CanvasGroup>();
    button_ = gameObject()->GetComponent<engine::Button>();
    UpdateCash();
}

void CashUpdate::Update() {
    UpdateState();
    UpdateCash();
}

void CashUpdate::UpdateCash() {
    engine::Text* label = cashLab.Get();
    if (!label) return;
    std::string text = core::Global::GetCashStr(core::Global::GetTotalCash());
    // Assigned only on a difference, so an unchanged total leaves the label untouched.
    if (label->text != text) label->text = std::move(text);
}

void CashUpdate::UpdateState() {
    const bool show = Services().Platform().CheckIsShowCash();
    if (engine::CanvasGroup* group = canvasGroup_.Get()) {
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->interactable = show;
        group->blocksRaycasts = show;
    }
    if (engine::Button* button = button_.Get()) button->interactable = show;
}

void CashUpdate::OpenCash() {
    if (engine::Button* button = button_.Get(); button && !button->interactable) return;
    Services().Dialogs().ShowDialog(core::DialogType::Exchange, core::DialogShow::REPLACE_CURRENT);
}

}  // namespace economy
