/*
 * Works out one of three looks from the interactable flag, the canvas groups above, a forced state
 * and the held pointer, then eases towards that look on each update. The pointer handlers only set
 * or clear held_ and raise the click; state() reads that flag back, and Apply turns the answer
 * into a tint and sprite on the target graphic. The eased scale stays in scale_ for
 * PressTransform, which the canvas walk applies while drawing.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(transform());
}

Button::State Button::state() const {
    if (!IsInteractable()) return State::Disabled;
    // Disabled is tested first, so a forced state can't make a blocked button look pressed.
    if (forced_ != State::Normal) return forced_;
    // Held and still over the button: sliding off shows the normal look (releasing there won't click).
    if (held_ && Input::GetMouseButton()) {
        const RectTransform* rt = rectTransform();
        if (!rt || rt->ContainsScreenPoint(Input::mousePosition())) return State::Pressed;
    }
    return State::Normal;
}

void Button::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Apply(true);
}

void Button::Update() {
    Apply(false);
}

// A button disabled in mid-press must not come back held or shrunken.
void Button::OnDisable() {
    held_ = false;
    scale_ = 1;
}

void Button::Apply(bool instant) {
    const State s = state();
    const Color target = s == State::Pressed    ? pressedColor
                         : s == State::Disabled ? disabledColor
                                                : normalColor;
    const float scaleTarget = s == State::Pressed ? pressedScale : 1.0f;
    // The step is a share of the distance left, so the glide slows near its target: with
    // fadeDuration 0.08, a 0.016 s frame covers 20% of the rest.
    const float t =
        instant || fadeDuration <= 0 ? 1.0f : Mathf::Clamp01(Time::unscaledDeltaTime() / fadeDuration);
    tint_ = Color::Lerp(tint_, target, t);
    scale_ = Mathf::Lerp(scale_, scaleTarget, t);
    if (t >= 1) {
        tint_ = target;
        scale_ = scaleTarget;
    }
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->SetStateTint(tint_);
    auto* img = dynamic_cast<Image*>(g);
    if (!img || (!pressedSprite && !disabledSprite)) return;
    // A sprite set from outside since our last swap is the new normal look.
    if (!(img->sprite == shownSprite_)) normalSprite_ = img->sprite;
    const Sprite& swap = s == State::Pressed    ? pressedSprite
                         : s == State::Disabled ? disabledSprite
                                                : normalSprite_;
    // An empty swap falls back to the normal sprite.
    img->sprite = swap ? swap : normalSprite_;
    shownSprite_ = img->sprite;
}

void Button::OnPointerDown(PointerEventData&) {
    held_ = IsInteractable();
}
void Button::OnPointerUp(PointerEventData&) {
    held_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

Affine Button::PressTransform() const {
    if (scale_ == 1.0f) return {};
    const RectTransform* rt = rectTransform();
    const Vec2 c = rt ? rt->rect().Center() : Vec2{};
    // Moving the centre to the origin and back keeps it fixed: at 0.95 a 100 wide rect loses 2.5
    // units on each side.
    return Affine::Translation(c) * Affine::Scale({scale_, scale_}) * Affine::Translation(-c);
}

}  // namespace engine
