#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// A view onto a larger content rect that the pointer drags. Released with speed, the content coasts
// and slows down (inertia); pulled beyond its edges it stretches like rubber and springs back
// (elastic), or stops at them (clamped). The viewport clips when it carries a RectMask2D. Positions
// are normalized 0..1: horizontal 0 = left edge shown, vertical 0 = bottom edge shown.
// Other drag handlers on the same object (a pager) get the same drag notifications.
class ScrollRect : public UIBehaviour, public IDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting

    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

    // The over-stretch shown for dragging `overStretch` beyond an edge of a view `viewSize` long.
    static float RubberDelta(float overStretch, float viewSize);

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* View() const;
    // Content and view in the view's local space; content no smaller than the view.
    void GetBounds(Bounds* view, Bounds* contentBounds) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedOnAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& e, Vec2* local) const;

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    Bounds prevView_{}, prevContent_{};
};

}  // namespace engine
