#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/DialogType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class AnimationClip;
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace core {
class GameServices;
}

namespace ui {

class PanelManager;

// One open dialog: shows and hides it through its animator ("Idle" at rest, triggers "show" and
// "hide") and destroys its object once closed. Its holder makes it when the template is copied;
// no panel is reused.
class BasePanel : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    // Its length is the wait between "hide" and the destruction.
    std::shared_ptr<const engine::AnimationClip> hidingAnimation;
    engine::Ref<engine::GameObject> title;
    engine::Ref<engine::GameObject> message;
    engine::Event<BasePanel*> onDialogOpened;  // the show animation started
    engine::Event<BasePanel*> onDialogClosed;  // Close began (before the hide animation plays)
    engine::Event<> onDialogCompleteClosed;    // the destruction was requested
    core::DialogType dialogType = core::DialogType::Ok;
    bool enableAd = true;
    bool enableEscape = true;
    std::string info;  // the animator state last read by IsIdle
    bool isShowing = false;
    int64_t shownFrame = -1;  // the frame of the last Show
    // The manager that made this dialog; its buttons open further dialogs through it.
    engine::Ref<PanelManager> manager;
    // The services where the manager is installed; the stand-ins without one.
    core::GameServices& Services() const;

    // The first-frame hook; subclasses run it before their own work.
    void Start() override;
    // Called by the holder once the settings are copied: takes the animator of its own object
    // when none was given.
    virtual void OnInit();
    // Activates the dialog and, when its animator rests in "Idle", plays "show". A dialog whose
    // animator is busy or missing is still marked showing, so that it can always be closed.
    virtual void Show();
    // Ignored unless showing. Plays "hide" and destroys the object after the hiding clip when the
    // animator is idle and a clip is set, else destroys at once; onDialogClosed is raised at once.
    // A closing dialog takes no more presses.
    virtual void Close();
    // The back key while this dialog is in front (and `enableEscape` is on): closes it.
    virtual void OnBackKey() { Close(); }
    // Deactivates the dialog without closing it (it stays on the manager's stack).
    void Hide();
    void DoClose();
    bool IsIdle();
    bool IsShowing() const { return isShowing; }
    virtual void OnDialogCompleteClosed();
    // The default button sound, for buttons inside templates.
    void PlayButton();

  private:
    engine::Event<>::Handle completeHandle_ = 0;
    bool warnedNoAnimator_ = false;
};

// The OK message: okbtn calls okFunc; it does not close the dialog (the listener does).
class OkPanel : public BasePanel {
  public:
    engine::Ref<engine::Button> okbtn;
    std::function<void()> okFunc;

    void Start() override;
    // The back key answers as OK does: the listener may go on to the next screen.
    void OnBackKey() override;
};

// A question with two answers: yesbtn closes the dialog and then runs yesFunc; nobtn and the back
// key only close it.
class YesNoPanel : public BasePanel {
  public:
    engine::Ref<engine::Button> yesbtn;
    engine::Ref<engine::Button> nobtn;
    engine::Ref<engine::GameObject> yesLabel;
    engine::Ref<engine::GameObject> noLabel;
    std::function<void()> yesFunc;

    void Start() override;
};

class AlertPanel : public BasePanel {};

}  // namespace ui
