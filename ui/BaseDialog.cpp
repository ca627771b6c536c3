/*
 * Turns a dialog template into a working panel. Create has the subclass add its panel type through
 * MakePanel, which copies the shared settings and then the subclass's own references, and
 * afterwards runs OnInit and Connect. That order matters: BasePanel's OnInit looks for an animator
 * only if the copied one is empty.
 */
#include "ui/BaseDialog.h"

#include "core/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ui {

core::GameServices& BaseDialog::Services() const {
    if (BasePanel* p = dialog.Get()) return p->Services();
    return core::GameServices::Unwired();
}

using namespace engine;

BasePanel* BaseDialog::Create() {
    if (created_) return dialog.Get();
    // Set before the panel is built, so a nested call cannot add a second one.
    created_ = true;
    BasePanel* panel = MakePanel();
    panel->OnInit();
    dialog = panel;
    Connect(panel);
    return panel;
}

void BaseDialog::CopySettings(BasePanel* panel) const {
    panel->anim = anim;
    panel->hidingAnimation = hidingAnimation;
    panel->title = title;
    panel->message = message;
    panel->dialogType = dialogType;
    panel->enableAd = enableAd;
    panel->enableEscape = enableEscape;
}

BasePanel* Dialog::MakePanel() { return AddPanel<BasePanel>(); }

void Dialog::Connect(BasePanel* panel) {
    // OkDialog and YesNoDialog have no Connect of their own, as their panels bind their buttons in
    // Start.
    if (Button* b = CloseButton.Get()) b->onClick.Add(panel, [panel] { panel->Close(); });
}

BasePanel* OkDialog::MakePanel() {
    auto* panel = AddPanel<OkPanel>();
    panel->okbtn = okbtn;
    return panel;
}

BasePanel* YesNoDialog::MakePanel() {
    auto* panel = AddPanel<YesNoPanel>();
    panel->yesbtn = yesbtn;
    panel->nobtn = nobtn;
    panel->yesLabel = yesLabel;
    panel->noLabel = noLabel;
    return panel;
}

}  // namespace ui
