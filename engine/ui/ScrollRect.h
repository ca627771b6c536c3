#pragma once
#include <vector>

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
// The mouse wheel and the list keys move it as a flick would: the content coasts the asked distance
// with the same inertia, stopping at the edges.
class ScrollRect : public UIBehaviour, public IDragHandler, public IScrollHandler {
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
    float scrollSensitivity = 120;    // view units one wheel notch (or arrow key) moves
    bool wheelScrolls = true;         // false: another handler on the object (a pager) takes the wheel

    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() {
        velocity_ = {};
        glide_ = {};
    }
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
    void OnScroll(PointerEventData& e, float notches) override;
    void OnScrollKey(KeyCode key) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves the content by `distance` view units (positive: content up or right) with the coast's
    // slowing (what is left shrinks by decelerationRate a second), landing exactly there; clamped to
    // the edges, added to a glide or coast already under way.
    void ScrollBy(Vec2 distance);
    // The enabled scroll views, oldest first.
    static std::vector<ScrollRect*> Live();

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
    // How far the content can still move on the axis (view units), towards + and towards -.
    void Room(int axis, float* plus, float* minus) const;
    static inline std::vector<Ref<ScrollRect>> live_;

    Vec2 velocity_{};
    Vec2 glide_{};  // distance a wheel or key glide has still to go
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    Bounds prevView_{}, prevContent_{};
};

}  // namespace engine
