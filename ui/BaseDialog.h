#pragma once
#include <memory>

#include "core/DialogType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class AnimationClip;
class Animator;
class Button;
}  // namespace engine

namespace ui {

// The component of a dialog template that knows its parts. Create() adds the dialog's panel to
// this object, copies the settings below into it, runs its OnInit and connects the buttons.
class BaseDialog : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    std::shared_ptr<const engine::AnimationClip> hidingAnimation;
    engine::Ref<engine::GameObject> title;
    engine::Ref<engine::GameObject> message;
    // Must equal the template's place in the dialog manager's list.
    core::DialogType dialogType = core::DialogType::Ok;
    bool enableAd = true;
    bool enableEscape = true;
    engine::Ref<BasePanel> dialog;  // set by Create

    // Called once the copy is built (by the template itself or by the manager); later calls answer
    // the same panel.
    BasePanel* Create();
    // The services of the dialog's manager (the stand-ins before Create or without a manager).
    core::GameServices& Services() const;

  protected:
    // Adds the panel (AddPanel) and hands over the subclass's own fields.
    virtual BasePanel* MakePanel() = 0;
    // Binds the holder's buttons to the panel, after its OnInit.
    virtual void Connect(BasePanel* /*panel*/) {}

    template <class P>
    P* AddPanel() {
        P* panel = gameObject()->AddComponent<P>();
        CopySettings(panel);
        return panel;
    }

  private:
    void CopySettings(BasePanel* panel) const;
    bool created_ = false;
};

// A plain dialog with a close button.
class Dialog : public BaseDialog {
  public:
    engine::Ref<engine::Button> CloseButton;

  protected:
    BasePanel* MakePanel() override;
    void Connect(BasePanel* panel) override;
};

// The OK message dialog.
class OkDialog : public BaseDialog {
  public:
    engine::Ref<engine::Button> okbtn;

  protected:
    BasePanel* MakePanel() override;
};

// The two-answer question dialog.
class YesNoDialog : public BaseDialog {
  public:
    engine::Ref<engine::Button> yesbtn;
    engine::Ref<engine::Button> nobtn;
    engine::Ref<engine::GameObject> yesLabel;
    engine::Ref<engine::GameObject> noLabel;

  protected:
    BasePanel* MakePanel() override;
};

}  // namespace ui
