#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class Transform;

// A long list of equal-sized items over a ScrollRect that keeps item views only for the items in
// sight: views are made as items scroll into sight and reused for the items coming in as others
// scroll out, so a list of any length costs about one screenful of views.
//
// The list owns the layout of the scroll rect's content (a child of its view): it anchors the
// content to the view's top (vertical) or left edge (horizontal), sizes it to hold every item and
// places the views. `createView` makes an empty view under the parent it is given; `bindView` fills
// a view with item i, every time the view is given an item (and on RefreshVisible). A view
// destroyed from outside is noticed and replaced.
class RecyclingList : public UIBehaviour {
  public:
    enum class Axis { Vertical, Horizontal };
    using CreateView = std::function<GameObject*(Transform* parent)>;
    using BindView = std::function<void(int index, GameObject* view)>;

    Ref<ScrollRect> scroll;  // empty: the scroll rect on this object
    Axis axis = Axis::Vertical;
    float itemSize = 100;     // along the axis, in UI units
    float spacing = 0;        // between neighbours
    float paddingStart = 0;   // before the first item (top or left)
    float paddingEnd = 0;     // after the last one
    int overscan = 1;         // extra items kept bound beyond each edge of the view
    // Items side by side across the axis (1 or more): item i stands in line i / columns, at place
    // i % columns. A change takes effect at the next frame, the scroll position kept where it fits.
    int columns = 1;
    CreateView createView;
    BindView bindView;

    // Shows `count` items (negative reads as 0): sizes the content and binds every view in sight
    // again. Call it again when the data changes; the scroll position is kept where it still fits.
    void SetItemCount(int count);
    int itemCount() const { return count_; }
    // Binds the views in sight again (the items' data changed, not their number).
    void RefreshVisible();
    // Scrolls at once so that item `index` (clamped to the list) stands at `alignment` of the view:
    // 0 its start edge at the view's start (top or left), 1 its end edge at the view's end (bottom
    // or right). The content never leaves its scroll range.
    void ScrollToIndex(int index, float alignment = 0);

    // The view showing item `index`, or null when that item is not in sight.
    GameObject* ViewAt(int index) const;
    // Items bound now: [first, last).
    int firstBound() const { return first_; }
    int lastBound() const { return last_; }
    // Views made so far, in use or spare.
    int createdViews() const { return created_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Bound {
        int index;
        Ref<GameObject> view;
    };
    ScrollRect* Scroll() const;
    RectTransform* Content() const;
    float Stride() const { return itemSize + spacing; }
    int Columns() const { return columns > 1 ? columns : 1; }
    int Lines() const { return (count_ + Columns() - 1) / Columns(); }
    float ContentLength() const;
    float ViewLength() const;
    // How far the content is scrolled from its start, in UI units (0: first item at the start edge).
    float Offset() const;
    void SetOffset(float offset);
    void LayoutContent();
    // Brings the bound views in line with what is in sight; `rebindAll` binds the kept ones again too.
    void Refresh(bool rebindAll);
    void RefreshOnce(bool rebindAll);
    GameObject* TakeView();
    void Place(GameObject* view, int index);
    void Hook();

    int count_ = 0;
    int first_ = 0, last_ = 0;
    int created_ = 0;
    bool hooked_ = false;
    bool laidOut_ = false;
    int laidColumns_ = 1;
    bool refreshing_ = false, again_ = false, againRebind_ = false;
    bool warnedNoFactory_ = false;
    std::vector<Bound> bound_;
    std::vector<Ref<GameObject>> spare_;
};

}  // namespace engine
