#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label: UTF-8 text in a TrueType font, sized in design pixels and rasterised at the output's
// real pixel size. Long lines wrap to the rect's width (when `wrap`) and overflow it otherwise.
class Text : public Graphic, public ILayoutElement {
  public:
    Text() { raycastTarget = false; }  // labels let presses through to what they sit on

    std::string text;
    std::string font;  // resource name; empty: TextRasterizer's default
    float fontSize = 32;
    float sizeScale = 1;  // drawn at fontSize x sizeScale (the player's reading size)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    bool italic = false;
    bool rightToLeft = false;  // shaped right to left (and lines aligned as asked)
    std::string script;        // ISO 15924 ("Arab", "Hebr"); empty: Latin
    float outlineWidth = 0;    // design pixels
    Color outlineColor = Color(0, 0, 0, 0.6f);
    Vec2 shadowOffset{0, -3};  // design pixels; the shadow draws when its colour is visible
    Color shadowColor = Color(0, 0, 0, 0);

    // The size the text would like: its widest line, and its height when wrapped to the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    LayoutSizes GetLayoutSizes(int axis) const override;

    // Where a caret before byte `index` of a single-line text stands, in the rect's local space:
    // x, and the bottom and height of the line.
    Vec2 CaretLocal(size_t index, float* lineHeight) const;

    void Render(const UIRenderArgs& args) override;

  private:
    // Output pixels per design pixel for this object, from the camera and the scales above.
    float Density() const;
    TextStyle StyleAt(float density, float wrapWidthLocal) const;
    // Where the block of size (w, h) goes in the rect.
    Vec2 BlockOrigin(Rect r, float w, float h) const;
    RasterSizeTracker raster_;
};

}  // namespace engine
