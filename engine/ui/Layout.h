#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;
class Transform;

// What a layout asks of an element along one axis (0 horizontal, 1 vertical). flexible < 0: none.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = -1;
};

// Anything that states the size it would like: texts, images, layout groups, LayoutElement.
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual LayoutSizes GetLayoutSizes(int axis) const = 0;
    // Higher wins when several elements of one object answer; equal priorities take the largest.
    virtual int layoutPriority() const { return 0; }
};

// Explicit sizes that override what the other elements of the object say (values < 0: not set).
class LayoutElement : public UIBehaviour, public ILayoutElement {
  public:
    bool ignoreLayout = false;  // the parent's layout group leaves this child alone
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    LayoutSizes GetLayoutSizes(int axis) const override;
    int layoutPriority() const override { return 1; }
};

namespace LayoutUtility {
// The combined sizes of an object's enabled layout elements; an object without any answers its
// current rect size as min and preferred when `rectFallback`, else zeros.
LayoutSizes GetSizes(const RectTransform* rt, int axis, bool rectFallback = false);
bool IgnoresLayout(const RectTransform* rt);
}  // namespace LayoutUtility

// Runs the layout of every active canvas tree: sizes are gathered bottom-up and applied top-down,
// horizontally first, then vertically (so wrapped text knows its width before its height).
class LayoutRebuilder {
  public:
    static void RebuildAll();
    static void ForceRebuild(Transform* root);
};

}  // namespace engine
