#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// One pointer's state as the event system sees it. Positions are screen pixels, origin bottom-left
// (as Input reports them).
struct PointerEventData {
    Vec2 position;
    Vec2 delta;  // since the previous event of this press
    Vec2 pressPosition;
    Ref<GameObject> pointerPress;  // receives the release and, when eligible, the click
    Ref<GameObject> pointerDrag;   // receives the drag notifications
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    double clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;
};

// Handlers are found by walking up from the hit object to the first object that has one; every
// component of that kind on it is called.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same handler, without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Drags: a press that then moves beyond the drag threshold. OnInitializePotentialDrag comes with the
// press (a scroll view stops coasting there).
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};
// The mouse wheel over the handler, and the list keys (arrows, Page Up/Down, Home/End) while the
// pointer is over it (or it is the one list in sight).
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    // Notches turned, positive away from the user.
    virtual void OnScroll(PointerEventData&, float /*notches*/) {}
    virtual void OnScrollKey(KeyCode) {}
};
// Keyboard focus (input fields): a press selects the handler under it and deselects the previous one.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
