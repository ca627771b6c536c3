#include "ui/BasePanel.h"

#include "core/GameServices.h"
#include "ui/PanelManager.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/SoundManager.h"
#include "presentation/Timer.h"

namespace ui {

core::GameServices& BasePanel::Services() const {
    if (PanelManager* m = manager.Get())
        if (core::GameServices* s = m->installedServices()) return *s;
    return core::GameServices::Unwired();
}

using namespace engine;

void BasePanel::Start() {
    // A handle of 0 means not subscribed, so a repeated Start adds no second listener.
    if (completeHandle_ == 0) completeHandle_ = onDialogCompleteClosed.Add(this, [this] { OnDialogCompleteClosed(); });
}

void BasePanel::OnInit() {
    if (!anim) anim = GetComponent<Animator>();
}

// Also refreshes info with the current state name, or empties it without an animator, in which
// case the answer is false.
bool BasePanel::IsIdle() {
    Animator* a = anim.Get();
    info = a ? a->GetCurrentStateName() : std::string();
    return a && info == "Idle";
}

void BasePanel::Show() {
    gameObject()->SetActive(true);
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    Animator* a = anim.Get();
    if (!a && !warnedNoAnimator_) {
        warnedNoAnimator_ = true;
        Log::Warning(Cat("Dialog ", core::DialogTypeName(dialogType), ": no animator, shown without animation"));
    }
    // A dialog that could not be marked showing could never be closed and would hold the wheel.
    isShowing = true;
    shownFrame = engine::Time::frameCount();
    if (a && IsIdle()) {
        a->SetTrigger("show");
        onDialogOpened.Raise(this);
    }
}

void BasePanel::Close() {
    // isShowing drops before anything else happens, so a second Close cannot schedule another
    // DoClose.
    if (!isShowing) return;
    isShowing = false;
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    Animator* a = anim.Get();
    if (a && IsIdle() && hidingAnimation) {
        a->SetTrigger("hide");
        presentation::Timer::Schedule(this, hidingAnimation->length(), [this] { DoClose(); });
    } else {
        // Without a hiding animation the panel closes at once, so onDialogCompleteClosed is raised
        // before onDialogClosed.
        DoClose();
    }
    onDialogClosed.Raise(this);
}

// Unlike Close, this keeps the object and raises no event, so the panel can be shown again.
void BasePanel::Hide() {
    gameObject()->SetActive(false);
    isShowing = false;
}

void BasePanel::DoClose() {
    Destroy(gameObject());
    onDialogCompleteClosed.Raise();
}

void BasePanel::OnDialogCompleteClosed() {
    onDialogCompleteClosed.Remove(completeHandle_);
    completeHandle_ = 0;
}

void BasePanel::PlayButton() {
    Services().Audio().PlayButton();
}

// With okFunc set, closing the panel is left to that function.
void OkPanel::OnBackKey() {
    if (okFunc) okFunc();
    else Close();
}

void OkPanel::Start() {
    BasePanel::Start();
    if (Button* b = okbtn.Get()) {
        b->onClick.Add(this, [this] {
            if (okFunc) okFunc();
        });
    } else {
        Log::Warning("OkPanel: no OK button");
    }
}

void YesNoPanel::Start() {
    BasePanel::Start();
    if (Button* b = yesbtn.Get()) {
        b->onClick.Add(this, [this] {
            if (!IsShowing()) return;  // one answer per question
            // Close clears isShowing before yesFunc runs, so another click during the hiding
            // animation stops at the check above.
            Close();
            if (yesFunc) yesFunc();
        });
    } else {
        Log::Warning("YesNoPanel: no yes button");
    }
    if (Button* b = nobtn.Get()) {
        b->onClick.Add(this, [this] { Close(); });
    } else {
        Log::Warning("YesNoPanel: no no button");
    }
}

}  // namespace ui
