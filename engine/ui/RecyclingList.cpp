/*
 * Turns the scroll offset into a range of item indexes and keeps views bound to the items in it.
 * SetItemCount lays out the content, restores the offset and rebinds; scroll events, LateUpdate
 * and ScrollToIndex normally call Refresh without a full rebind. A pass of RefreshOnce moves views
 * that left the range from bound_ to spare_, fills gaps through TakeView, positions the views with
 * Place and calls bindView last. Offsets count from the content's start and grow as the list
 * scrolls on, along either axis.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingList::Scroll() const {
    if (ScrollRect* s = scroll.Get()) return s;
    return GetComponent<ScrollRect>();
}

RectTransform* RecyclingList::Content() const {
    ScrollRect* s = Scroll();
    return s ? s->content.Get() : nullptr;
}

float RecyclingList::ContentLength() const {
    const int lines = Lines();
    if (lines <= 0) return paddingStart + paddingEnd;
    // Ten items in 3 columns make 4 lines; at size 100 and spacing 10 that is 430 plus the
    // paddings, as spacing goes only between lines.
    return paddingStart + float(lines) * itemSize + float(lines - 1) * spacing + paddingEnd;
}

float RecyclingList::ViewLength() const {
    ScrollRect* s = Scroll();
    if (!s) return 0;
    RectTransform* view = s->viewport ? s->viewport.Get() : s->rectTransform();
    if (!view) return 0;
    const Rect r = view->rect();
    return axis == Axis::Vertical ? r.height : r.width;
}

float RecyclingList::Offset() const {
    ScrollRect* s = Scroll();
    RectTransform* c = Content();
    if (!s || !c) return 0;
    RectTransform* view = s->viewport ? s->viewport.Get() : s->rectTransform();
    if (!view) return 0;
    const Rect vr = view->rect();
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    // Corner 1 is the content's top-left.
    const Vec2 topLeft = view->InverseTransformPoint(corners[1]);
    // Vertically this is how far the content's top stands above the view's top; horizontally, how
    // far its left edge lies to the left of the view's.
    return axis == Axis::Vertical ? topLeft.y - (vr.y + vr.height) : vr.x - topLeft.x;
}

void RecyclingList::SetOffset(float offset) {
    RectTransform* c = Content();
    if (!c) return;
    const float delta = offset - Offset();
    Vec2 p = c->anchoredPosition();
    // y grows upwards, so scrolling on raises a vertical content, while a horizontal one moves
    // left.
    if (axis == Axis::Vertical) p.y += delta;
    else p.x -= delta;
    c->SetAnchoredPosition(p);
}

void RecyclingList::LayoutContent() {
    RectTransform* c = Content();
    if (!c) return;
    if (axis == Axis::Vertical) {
        // Anchored and pivoted at its top edge, the content grows downwards when its length
        // changes.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, ContentLength()});
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({ContentLength(), 0});
    }
}

void RecyclingList::Hook() {
    if (hooked_) return;
    // hooked_ stays false until a scroll rect is found, so a later SetItemCount tries again, and
    // the listener is added once.
    if (ScrollRect* s = Scroll()) {
        s->onValueChanged.Add(this, [this](Vec2) { Refresh(false); });
        hooked_ = true;
    }
}

void RecyclingList::Start() {
    Hook();
    Refresh(false);
}

// The scroll rect reports its moves; this catches the rest (a resized view, content moved by hand).
void RecyclingList::LateUpdate() {
    if (Columns() != laidColumns_ && laidOut_) {
        SetItemCount(count_);
        return;
    }
    Refresh(false);
}

void RecyclingList::SetItemCount(int count) {
    count_ = std::max(0, count);
    Hook();
    RectTransform* c = Content();
    if (!c) {
        Log::Warning("RecyclingList: the scroll rect has no content; nothing is shown");
        return;
    }
    // Must be read before LayoutContent, which can move the content. If 20 items of 100 shrink to
    // 8 in a view of 500, an old offset of 1500 is clamped to 300.
    const float kept = laidOut_ ? Offset() : 0;
    LayoutContent();
    laidOut_ = true;
    laidColumns_ = Columns();
    SetOffset(std::clamp(kept, 0.0f, std::max(0.0f, ContentLength() - ViewLength())));
    Refresh(true);
}

void RecyclingList::RefreshVisible() {
    Refresh(true);
}

void RecyclingList::ScrollToIndex(int index, float alignment) {
    if (count_ <= 0 || !Content()) return;
    index = std::clamp(index, 0, count_ - 1);
    if (!std::isfinite(alignment)) alignment = 0;
    const float start = paddingStart + float(index / Columns()) * Stride();
    // With items of 100 in a view of 500 and no padding or spacing, item 10 starts at 1000;
    // alignment 1 gives 600, which puts it at 400 to 500 in the view.
    const float target = start - alignment * (ViewLength() - itemSize);
    if (ScrollRect* s = Scroll()) s->StopMovement();
    SetOffset(std::clamp(target, 0.0f, std::max(0.0f, ContentLength() - ViewLength())));
    Refresh(false);
}

GameObject* RecyclingList::ViewAt(int index) const {
    for (const Bound& b : bound_)
        if (b.index == index) return b.view.Get();
    return nullptr;
}

GameObject* RecyclingList::TakeView() {
    while (!spare_.empty()) {
        Ref<GameObject> view = spare_.back();
        spare_.pop_back();
        if (GameObject* go = view.Get(); go && !go->IsDestroyPending()) {
            go->SetActive(true);
            return go;
        }
    }
    RectTransform* c = Content();
    if (!createView || !c) {
        if (!warnedNoFactory_) Log::Error("RecyclingList: no view factory; items are not shown");
        warnedNoFactory_ = true;
        return nullptr;
    }
    GameObject* go = createView(c);
    if (!go) {
        if (!warnedNoFactory_) Log::Error("RecyclingList: the view factory made nothing; items are not shown");
        warnedNoFactory_ = true;
        return nullptr;
    }
    ++created_;
    if (go->transform()->parent() != c) go->transform()->SetParent(c, false);
    return go;
}

void RecyclingList::Place(GameObject* view, int index) {
    auto* rt = dynamic_cast<RectTransform*>(view->transform());
    if (!rt) return;
    const int cols = Columns();
    const float along = paddingStart + float(index / cols) * Stride();
    // The share of the cross direction this item's place takes.
    const float from = float(index % cols) / float(cols), to = float(index % cols + 1) / float(cols);
    if (axis == Axis::Vertical) {
        rt->SetAnchors({from, 1}, {to, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, itemSize});
        rt->SetAnchoredPosition({0, -along});
    } else {
        // y grows upwards, so the share is flipped to put the first place at the top.
        rt->SetAnchors({0, 1 - to}, {0, 1 - from});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({itemSize, 0});
        rt->SetAnchoredPosition({along, 0});
    }
}

void RecyclingList::Refresh(bool rebindAll) {
    if (refreshing_) {
        // A bind callback changed the list: finish this pass, then run another.
        again_ = true;
        againRebind_ = againRebind_ || rebindAll;
        return;
    }
    refreshing_ = true;
    // The cap keeps a bind callback that changes the list every time from looping forever.
    for (int pass = 0; pass < 4; ++pass) {
        again_ = false;
        againRebind_ = false;
        RefreshOnce(rebindAll);
        if (!again_) break;
        rebindAll = againRebind_;
    }
    refreshing_ = false;
}

void RecyclingList::RefreshOnce(bool rebindAll) {
    int first = 0, last = 0;
    if (count_ > 0 && itemSize > 0 && std::isfinite(itemSize) && Content()) {
        // A spacing that cancels the item size must not lead to a division by zero.
        const float stride = std::max(Stride(), 1e-3f);
        const float off = Offset(), len = ViewLength();
        // Item i covers [start + i * stride, ... + itemSize); it is in sight when that meets the view.
        const double lo = std::floor((off - paddingStart - itemSize) / stride) + 1 - overscan;
        const double hi = std::ceil((off + len - paddingStart) / stride) + overscan;
        // In lines first, then the items of those lines.
        const int lines = Lines(), cols = Columns();
        // Clamped while still double, since casting a value outside int's range is undefined.
        const int firstLine = int(std::clamp(lo, 0.0, double(lines)));
        const int lastLine = int(std::clamp(hi, double(firstLine), double(lines)));
        first = std::min(count_, firstLine * cols);
        last = std::min(count_, lastLine * cols);
    }
    first_ = first;
    last_ = last;

    // Views of items that left (and views destroyed from outside) go back to the spares.
    std::vector<Bound> kept;
    kept.reserve(bound_.size());
    for (Bound& b : bound_) {
        GameObject* go = b.view.Get();
        // Dead or dying views are dropped here, and the loop below fills the gap they leave.
        if (!go || go->IsDestroyPending()) continue;
        if (b.index >= first && b.index < last) {
            kept.push_back(b);
        } else {
            go->SetActive(false);
            spare_.push_back(b.view);
        }
    }
    bound_ = std::move(kept);

    // Holds indexes rather than pointers: a callback may destroy a view, so each is looked up
    // again just before its bind.
    std::vector<int> toBind;
    for (int i = first; i < last; ++i) {
        GameObject* view = ViewAt(i);
        if (!view) {
            view = TakeView();
            if (!view) break;
            bound_.push_back({i, Ref<GameObject>(view)});
            toBind.push_back(i);
        } else if (rebindAll) {
            toBind.push_back(i);
        }
        Place(view, i);
    }
    if (!bindView) return;
    for (int i : toBind) {
        if (again_) return;  // the list changed under us; the next pass binds afresh
        if (GameObject* view = ViewAt(i)) bindView(i, view);
    }
}

void RecyclingList::OnDestroy() {
    bound_.clear();
    spare_.clear();
}

}  // namespace engine
