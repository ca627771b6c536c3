#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Affine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

// A pressable control: tints its target graphic (and optionally swaps its sprite), shrinks a little
// while held, and raises onClick when a press is released over it. A drag that starts on it
// cancels the click. Non-interactable buttons (or ones under a non-interactable canvas group) show
// the disabled look and still block presses.
class Button : public UIBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on this object, found at Start
    Color normalColor = Color::White();
    Color pressedColor = Color(0.86f, 0.86f, 0.86f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.6f);
    Sprite pressedSprite;  // optional swaps on an image target
    Sprite disabledSprite;
    float pressedScale = 0.95f;  // drawn scale while held, about the rect's centre; 1: none
    float fadeDuration = 0.08f;  // seconds (unscaled) the tint and scale glide

    Event<> onClick;

    bool IsInteractable() const;
    State state() const;
    // Shows a state without a pointer (previews, tutorials); Normal gives control back.
    void ForceState(State s) { forced_ = s; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    // The press feedback as a map applied when drawing (hit tests ignore it).
    Affine PressTransform() const;

  private:
    void Apply(bool instant);
    bool held_ = false;
    State forced_ = State::Normal;
    Color tint_ = Color::White();
    float scale_ = 1;
    Sprite normalSprite_;
    Sprite shownSprite_;
};

}  // namespace engine
