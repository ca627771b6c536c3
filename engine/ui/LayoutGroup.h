#pragma once
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places its active children (those not ignoring layout) inside its rect, padded, aligned by
// childAlignment. Children are positioned from the top-left; their anchors move to that corner.
class LayoutGroup : public UIBehaviour, public ILayoutElement {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Totals computed by the last CalculateLayoutInput.
    LayoutSizes GetLayoutSizes(int axis) const override { return totals_[axis]; }
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

  protected:
    std::vector<RectTransform*> Children() const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // pos from the top (vertical) or left (horizontal) inner edge; size < 0 keeps the child's size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
    LayoutSizes totals_[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;  // set children's sizes from their layout sizes
    bool childControlHeight = false;
    bool childForceExpandWidth = false;  // share spare space among children
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void ChildSizes(RectTransform* child, int axis, float* min, float* preferred, float* flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Equal cells filled row by row (or column by column) from a start corner.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
};

// Sizes its own rect to what its layout elements (a text, a layout group) ask for.
class ContentSizeFitter : public UIBehaviour {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout(int axis);
};

}  // namespace engine
