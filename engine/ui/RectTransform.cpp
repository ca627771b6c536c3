/*
 * Works out a rectangle's size and place from its parent's rectangle, the anchors, the pivot and
 * the size delta, with the local position as the one stored placement. SizeFor and AnchorReference
 * hold the formulas and take the parent rect as an argument, so they can run against an old parent
 * rect as well as the current one. Setters that alter the rect go through ChangeRect, which
 * restores the anchored position and calls Changed; that hands the old and new rect to child
 * rects, which do the same for theirs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
Rect RectOf(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent_)) return p->rect();
    return {};
}

Vec2 RectTransform::SizeFor(const Rect& pr) const {
    // A parent width of 800 with anchors at 0.25 and 0.75 and a delta of 20 gives 420; with equal
    // anchors the delta alone is the size.
    return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

Rect RectTransform::rect() const {
    return RectOf(size(), pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
    return localPosition_.xy() - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    const Vec2 p = AnchorReference(ParentRect()) + v;
    localPosition_ = {p.x, p.y, localPosition_.z};
}

// Every rect setter keeps the anchored position and tells the children.
template <typename F>
void RectTransform::ChangeRect(F change) {
    // Both values depend on the anchors, pivot and delta, so they must be read before change()
    // runs.
    const Vec2 ap = anchoredPosition();
    const Rect old = rect();
    change();
    SetAnchoredPosition(ap);
    Changed(old);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    ChangeRect([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    ChangeRect([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    ChangeRect([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    ChangeRect([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = ParentRect();
    Vec2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetSize(Vec2 size) {
    const Rect pr = ParentRect();
    SetSizeDelta({size.x - pr.width * (anchorMax_.x - anchorMin_.x),
                  size.y - pr.height * (anchorMax_.y - anchorMin_.y)});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    // Insets of 10 and 30 with pivot 0.5 give a width delta of -40 and an anchored x of -10: under
    // a parent 800 wide, the rect is 760 wide and starts 10 from the left.
    SetSizeDelta({-(left + right), -(bottom + top)});
    SetAnchoredPosition({left - pivot_.x * (left + right), bottom - pivot_.y * (bottom + top)});
}

void RectTransform::Changed(const Rect& oldRect) {
    const Rect now = rect();
    // Ends the walk down the tree. The rect is in local space, so moving this object alone needs
    // no update of the children.
    if (now == oldRect) return;
    for (Transform* child : children_)
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ParentChanged(oldRect, now);
}

void RectTransform::ParentChanged(const Rect& oldParent, const Rect& newParent) {
    // The parent's rect() already returns the new rect here, so the old anchored position and size
    // are worked out from oldParent.
    const Vec2 ap = localPosition_.xy() - AnchorReference(oldParent);
    const Rect old = RectOf(SizeFor(oldParent), pivot_);
    const Vec2 p = AnchorReference(newParent) + ap;
    localPosition_ = {p.x, p.y, localPosition_.z};
    Changed(old);
}

void RectTransform::GetLocalCorners(Vec2 out[4]) const {
    const Rect r = rect();
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.y + r.height};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x + r.width, r.y};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

Vec2 RectTransform::WorldCenter() const {
    return TransformPoint(rect().Center());
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2* local) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    *local = InverseTransformPoint(cam->ScreenToWorldPoint(screen).xy());
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    // local is set only on success; the short circuit keeps it from being read when there is no
    // camera.
    return ScreenPointToLocal(screen, &local) && rect().Contains(local);
}

}  // namespace engine
