#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

// A sprite (or, without one, a plain rectangle of its colour) filling its rect.
class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // Radial360 0 bottom / 1 right / 2 top / 3 left.

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // Simple: fit the sprite's aspect inside the rect, centred
    float borderScale = 1;        // Sliced: border size multiplier

    // Sliced images fill horizontally and vertically by shrinking the sliced shape from the far
    // edge (rounded ends stay round); radial fill applies to simple images only.
    void Render(const UIRenderArgs& args) override;
    // The sprite's size.
    LayoutSizes GetLayoutSizes(int axis) const override;
    void SetNativeSize();

  private:
    void RenderSimple(const UIRenderArgs& args, Rect r, Color c);
    void RenderSliced(const UIRenderArgs& args, Rect r, Color c);
    RasterSizeTracker raster_;
};

}  // namespace engine
