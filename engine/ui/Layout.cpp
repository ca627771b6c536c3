/*
 * Computes the sizes that UI objects ask for and positions children inside layout groups.
 * ForceRebuild drives it: for each axis, groups total their children's sizes from the deepest up,
 * then fitters and groups apply sizes from the root down. The totals pass between the two steps in
 * totals_, so SetLayout relies on CalculateLayoutInput having run for the same axis. The
 * horizontal axis is finished before the vertical one starts, since heights may depend on the
 * widths just set.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

// ---- elements ----

LayoutSizes LayoutElement::GetLayoutSizes(int axis) const {
    return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
}

// A disabled LayoutElement does not count, so switching the component off puts the child back in
// the layout.
bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    for (LayoutElement* e : rt->gameObject()->GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout) return true;
    return false;
}

// Min, preferred and flexible are settled separately, so they may come from different components.
// If a text prefers 80 and a LayoutElement sets only preferredWidth 50, preferred is 50 by its
// higher priority while min still comes from the text.
LayoutSizes LayoutUtility::GetSizes(const RectTransform* rt, int axis, bool rectFallback) {
    struct Best {
        float value = -1;
        int priority = -1000;
        void Offer(float v, int p) {
            // A negative value means not set; it must not win by priority and hide a real value
            // from another element.
            if (v < 0) return;
            if (p > priority || (p == priority && v > value)) {
                value = v;
                priority = p;
            }
        }
    } mn, pref, flex;
    bool any = false;
    for (const auto& c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->enabled() || c->IsDestroyPending()) continue;
        any = true;
        const LayoutSizes s = e->GetLayoutSizes(axis);
        mn.Offer(s.min, e->layoutPriority());
        pref.Offer(s.preferred, e->layoutPriority());
        flex.Offer(s.flexible, e->layoutPriority());
    }
    // The rect stands in only when no enabled element exists. An element that leaves all its
    // values unset still counts as one, and the result is then zeros.
    if (!any && rectFallback) {
        const float size = Get(rt->size(), axis);
        return {size, size, 0};
    }
    // Unset values become 0 and preferred is raised to at least min, which the groups need when
    // they interpolate from min to preferred.
    const float m = std::max(0.0f, mn.value);
    return {m, std::max(m, std::max(0.0f, pref.value)), std::max(0.0f, flex.value)};
}

// ---- groups ----

std::vector<RectTransform*> LayoutGroup::Children() const {
    // Keeps the transform's child order, which is the order of placement. Children pending
    // destruction are left out, so their slot closes without waiting for the removal.
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf() || rt->gameObject()->IsDestroyPending()) continue;
        if (LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorColumn(childAlignment) * 0.5f : AnchorRow(childAlignment) * 0.5f;
}

// Shifts the content by a share of the spare space. With width 300, content 180 and padding 10 on
// both sides, 100 is spare; at alignment 0.5 the start is 10 + 50 = 60. Content that is too large
// gives a negative spare, so centred content overflows equally on both sides apart from the
// padding.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rt ? Get(rt->size(), axis) : 0;
    return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

// Only the given axis is changed, so the horizontal and vertical passes do not disturb each other.
// Values are written only when they differ.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vec2 amin = child->anchorMin(), amax = child->anchorMax();
    // Both anchors go to the left or top edge, so sizeDelta on this axis is the size itself and no
    // longer depends on the parent's size.
    Set(amin, axis, axis == 0 ? 0.0f : 1.0f);
    Set(amax, axis, axis == 0 ? 0.0f : 1.0f);
    if (amin != child->anchorMin() || amax != child->anchorMax()) child->SetAnchors(amin, amax);
    if (size >= 0) {
        Vec2 sd = child->sizeDelta();
        Set(sd, axis, size);
        if (sd != child->sizeDelta()) child->SetSizeDelta(sd);
    } else {
        // Read after the anchors have moved, because a stretched child can change size when they
        // do.
        size = Get(child->size(), axis);
    }
    Vec2 ap = child->anchoredPosition();
    const Vec2 pivot = child->pivot();
    // The pivot is what gets positioned, and y points up from the top edge. For pos 10, size 40
    // and pivot.y 0.5, the anchored y is -10 - 20 = -30.
    Set(ap, axis, axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y));
    if (ap != child->anchoredPosition()) child->SetAnchoredPosition(ap);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float* min, float* preferred,
                                                 float* flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // it is never squeezed in the totals. Force expand can still give it a larger slot, in which
    // it is then aligned.
    if (!control) {
        *min = *preferred = Get(child->size(), axis);
        *flexible = 0;
    } else {
        const LayoutSizes s = LayoutUtility::GetSizes(child, axis);
        *min = s.min;
        *preferred = s.preferred;
        *flexible = s.flexible;
    }
    if (expand) *flexible = std::max(*flexible, 1.0f);
}

// Along the group's own direction sizes add up; across it the largest child decides. Children with
// mins 50 and 30, spacing 10 and total padding 20 give 110 along the direction and 70 across it.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    const bool alongOther = isVertical != (axis == 1);
    const auto children = Children();
    for (RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(child, axis, &mn, &pref, &flex);
        if (alongOther) {
            totalMin = std::max(mn + pad, totalMin);
            totalPreferred = std::max(pref + pad, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pref + spacing;
            totalFlexible += flex;
        }
    }
    // The loop adds a spacing after each child, so the one after the last is taken off. Without
    // children there is none to remove.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totals_[axis] = {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* self = rectTransform();
    if (!self) return;
    const float size = Get(self->size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool alongOther = isVertical != (axis == 1);
    auto children = Children();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const float alignment = AlignmentOnAxis(axis);
    if (alongOther) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float mn, pref, flex;
            ChildSizes(child, axis, &mn, &pref, &flex);
            // The slot is the inner size, held between the child's min and its preferred size, or
            // the group's full size if it is flexible. With inner 200, min 50 and preferred 120 it
            // is 120 wide, or 200 with flex 1. Taking the max with min keeps the bounds in order,
            // which std::clamp requires.
            const float required = std::clamp(inner, mn, flex > 0 ? std::max(mn, size) : std::max(mn, pref));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - Get(child->size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    const LayoutSizes totals = totals_[axis];
    float flexMultiplier = 0;
    const float surplus = size - totals.preferred;
    if (surplus > 0) {
        // Spare space moves the whole block when no child is flexible; otherwise it is divided by
        // flexible weight. A size of 400 with preferred 300 and total flexible 2 gives 50 per
        // unit. StartOffset adds the padding itself, so it is taken off the total first.
        if (totals.flexible == 0)
            pos =
                StartOffset(axis, totals.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink together towards their mins. With totals of 200
    // and 300 and a size of 250, each gets the value halfway between its min and preferred. Equal
    // totals are skipped to avoid dividing by zero.
    if (totals.min != totals.preferred)
        minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
    for (RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(child, axis, &mn, &pref, &flex);
        const float childSize = Mathf::LerpUnclamped(mn, pref, minMaxLerp) + flex * flexMultiplier;
        // Without control the child keeps its size and is aligned inside the slot, but the next
        // position still advances by the whole slot.
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Get(child->size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// Turns the child count into columns or rows, then into a size. Divisions round up: 7 children in
// 3 fixed columns need (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int count = static_cast<int>(Children().size());
    const float cell = Get(cellSize, axis), gap = Get(spacing, axis);
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    int minCells = 1, prefCells = 1;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            minCells = prefCells = std::max(1, constraintCount);
        else if (constraint == Constraint::FixedRowCount)
            minCells = prefCells =
                std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        else
            prefCells = std::max(1, static_cast<int>(std::ceil(std::sqrt(float(count)))));
    } else {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = prefCells =
                std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = prefCells = std::max(1, constraintCount);
        } else {
            const RectTransform* rt = rectTransform();
            // The row count depends on the current width, so the horizontal pass must already have
            // set it.
            const float width = rt ? rt->size().x : 0;
            const int perRow =
                std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                        (cellSize.x + spacing.x))));
            minCells = prefCells = std::max(1, (count + perRow - 1) / perRow);
        }
    }
    // n cells have n - 1 gaps between them. The flexible value of -1 means the grid does not ask
    // for spare space.
    totals_[axis] = {pad + cell * minCells + gap * (minCells - 1),
                     pad + cell * prefCells + gap * (prefCells - 1), -1};
}

void GridLayoutGroup::SetLayout(int axis) {
    const RectTransform* self = rectTransform();
    const auto children = Children();
    const int count = static_cast<int>(children.size());
    if (!self || count == 0) return;
    const Vec2 size = self->size();
    int cellsX = 1, cellsY = 1;
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        cellsY = (count + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        cellsX = (count + cellsY - 1) / cellsY;
    } else {
        // One spacing is added to the width because the last cell has no gap after it: 320 wide
        // with cells of 100 and gaps of 10 fits 330 / 110 = 3. The small term keeps an exact fit
        // from rounding down to one cell fewer.
        cellsX =
            std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        cellsY = std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                         (cellSize.y + spacing.y))));
    }
    const bool rowsFirst = startAxis == StartAxis::Horizontal;
    const int perMain = rowsFirst ? cellsX : cellsY;
    // Limits the block to the cells in use, so alignment ignores empty columns or rows. Two
    // children in a row with room for five give a block 2 wide and 1 high.
    int actualX, actualY;
    if (rowsFirst) {
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMain - 1) / perMain);
    } else {
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMain - 1) / perMain);
    }
    const Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                        actualY * cellSize.y + (actualY - 1) * spacing.y};
    const float start = StartOffset(axis, Get(required, axis));
    const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int x = rowsFirst ? i % perMain : i / perMain;
        int y = rowsFirst ? i / perMain : i % perMain;
        // Mirrored within the used block, not the whole capacity, so a right-hand start corner
        // puts the first child in the last used column.
        if (flipX) x = actualX - 1 - x;
        if (flipY) y = actualY - 1 - y;
        const int index = axis == 0 ? x : y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], axis,
                          start + (Get(cellSize, axis) + Get(spacing, axis)) * index, Get(cellSize, axis));
    }
}

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = rectTransform();
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || mode == FitMode::Unconstrained) return;
    // Includes a layout group on the same object, whose totals were gathered just before in this
    // axis's bottom-up step.
    const LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
    const float want = mode == FitMode::MinSize ? s.min : s.preferred;
    const auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // The tolerance leaves the rect alone when the difference is only rounding.
    if (std::fabs(Get(rt->size(), axis) - want) > 1e-4f) rt->SetSizeWithCurrentAnchors(a, want);
}

// ---- the pass ----

void LayoutRebuilder::ForceRebuild(Transform* root) {
    if (!root) return;
    std::vector<Transform*> nodes;  // objects with layout controllers, parents before children
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // Skipping here also leaves out the whole subtree, as its children are never pushed.
        if (go->IsDestroyPending() || !go->activeInHierarchy()) continue;
        if (go->GetComponent<LayoutGroup>() || go->GetComponent<ContentSizeFitter>()) nodes.push_back(t);
        const auto& kids = t->children();
        // Pushed in reverse so that the stack yields siblings in their own order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    for (int axis = 0; axis < 2; ++axis) {
        // The reverse of a parents-first list visits children first, so a nested group's totals
        // are ready when its parent reads them.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            for (LayoutGroup* g : (*it)->gameObject()->GetComponents<LayoutGroup>())
                if (g->enabled()) g->CalculateLayoutInput(axis);
        for (Transform* t : nodes) {
            // Fitters run before groups on the same object, so the group places its children
            // inside the new size. Parents come first in the list, so a nested group sees the size
            // its parent gave it.
            for (ContentSizeFitter* f : t->gameObject()->GetComponents<ContentSizeFitter>())
                if (f->enabled()) f->SetLayout(axis);
            for (LayoutGroup* g : t->gameObject()->GetComponents<LayoutGroup>())
                if (g->enabled()) g->SetLayout(axis);
        }
    }
}

void LayoutRebuilder::RebuildAll() {
    const std::vector<Transform*> roots = World::Get().Roots();
    for (Transform* root : roots)
        if (!root->gameObject()->IsDestroyPending()) ForceRebuild(root);
}

}  // namespace engine
