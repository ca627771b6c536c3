#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform with a rectangle, placed relative to its parent's rectangle:
//   size     = parentSize * (anchorMax - anchorMin) + sizeDelta
//   position = the anchor point (anchors lerped by pivot, inside the parent rect) + anchoredPosition
// The local position stays the stored truth (moving the object moves its rect); when a parent's
// rectangle changes, children keep their anchored positions. Units are the canvas's (design pixels).
// Reparenting keeps the world position, as for any transform; the anchored position follows from it.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Changing the pivot keeps the anchored position: the rectangle moves around it.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Makes the rect this size along an axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Anchors to the parent's edges with these insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // In local space: the pivot is at the origin.
    Rect rect() const;
    Vec2 size() const { return SizeFor(ParentRect()); }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(Vec2 out[4]) const;
    void GetLocalCorners(Vec2 out[4]) const;
    Vec2 WorldCenter() const override;

    // Screen pixels (origin bottom-left) to this rect's local space through a camera; false when the
    // camera is missing.
    bool ScreenPointToLocal(Vec2 screen, Vec2* local) const;
    // Whether a screen point lies inside the rect.
    bool ContainsScreenPoint(Vec2 screen) const;

  private:
    Rect ParentRect() const;
    Vec2 SizeFor(const Rect& parentRect) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    template <typename F>
    void ChangeRect(F change);
    // Keeps children's anchored positions across a change of this rect.
    void Changed(const Rect& oldRect);
    void ParentChanged(const Rect& oldParent, const Rect& newParent);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
