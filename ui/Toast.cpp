#include "ui/Toast.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/Timer.h"

namespace ui {
using namespace engine;
using presentation::Timer;

void Toast::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    SetChildrenActive(false);
}

void Toast::OnDestroy() {}

void ToastService::ShowMessage(const std::string& text, float seconds) {
    if (Toast* t = toast_.Get()) t->ShowMessage(text, seconds);
    else Log::Info(Cat("Toast (no toast to show it): ", text));
}

std::string ToastService::Current() const {
    const Toast* t = toast_.Get();
    return t ? t->Current() : std::string();
}

void Toast::SetChildrenActive(bool active) {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

Text* Toast::MessageText() const {
    RectTransform* rt = messageTransform.Get();
    return rt ? rt->gameObject()->GetComponent<Text>() : nullptr;
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    // A copy, because pop_front destroys the queued element.
    const AToast next = queue.front();
    queue.pop_front();
    Show(next);
}

void Toast::SetMessage(const std::string& msg) {
    Text* text = MessageText();
    if (!text) {
        // Only the text is skipped: Show carries on, so the message still takes up its turn.
        Log::Warning("Toast: no message text; \"" + msg + "\" is not shown");
        return;
    }
    text->text = msg;
    // The text measures itself once it is laid out, on the next frame.
    Timer::Schedule(this, 0, [this] {
        Text* t = MessageText();
        RectTransform* bg = backgroundTransform.Get();
        RectTransform* box = messageTransform.Get();
        if (!t || !bg || !box) return;
        // A message wider than its box wraps inside it; the background stops at the box.
        const float width = std::min(t->preferredWidth(), box->size().x) + kPadding;
        // In a box 400 wide, text of 200 gives a background of 230, and text of 500 gives 430.
        bg->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    });
}

void Toast::Show(const AToast& toast) {
    current_ = toast.msg;
    SetMessage(toast.msg);
    SetChildrenActive(true);
    if (Animator* a = anim.Get()) a->SetBool("show", true);
    // With a time of 1.5 s, hiding starts at 1.5 s and the next message can start at 2.5 s.
    Timer::Schedule(this, toast.time_, [this] { Hide(); });
    isShowing = true;
}

void Toast::Hide() {
    if (Animator* a = anim.Get()) a->SetBool("show", false);
    Timer::Schedule(this, kHideSeconds, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    // Cleared before ShowOldestToast, which returns at once while it is set and would leave the
    // queue stuck.
    isShowing = false;
    current_.clear();
    ShowOldestToast();
}

}  // namespace ui
