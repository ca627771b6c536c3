#pragma once
#include <deque>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
}  // namespace engine

namespace ui {

struct AToast {
    std::string msg;
    float time_ = 1.5f;  // seconds on screen before hiding starts
};

// Short messages, one at a time in the order asked: each shows for its time, then hides for 1 s
// before the next starts. Lives on the long-lived root object; its children are its visuals and
// its animator plays them through the bool "show".
class Toast : public engine::Component {
  public:
    static constexpr float kHideSeconds = 1.0f;
    static constexpr float kPadding = 30;  // the background reaches this much beyond the text

    engine::Ref<engine::RectTransform> backgroundTransform;
    engine::Ref<engine::RectTransform> messageTransform;  // carries the message's Text
    engine::Ref<engine::Animator> anim;
    bool isShowing = false;
    std::deque<AToast> queue;

    // Hides every child; add it after the children are built.
    void Awake() override;
    void OnDestroy() override;

    void ShowMessage(const std::string& msg, float time);
    void ShowOldestToast();
    void SetMessage(const std::string& msg);
    // The message on screen (showing or hiding), or empty.
    const std::string& Current() const { return current_; }

  private:
    void Show(const AToast& toast);
    void Hide();
    void CompleteHiding();
    void SetChildrenActive(bool active);
    engine::Text* MessageText() const;
    std::string current_;
};

// The toast as the game's service; once the toast is gone the messages are logged.
class ToastService final : public core::IToastService {
  public:
    explicit ToastService(Toast* toast) : toast_(toast) {}
    void ShowMessage(const std::string& text, float seconds) override;
    std::string Current() const override;
    bool IsAvailable() const override { return toast_.Get() != nullptr; }

  private:
    engine::Ref<Toast> toast_;
};

}  // namespace ui
