/*
 * Turns a label's string into a raster and draws it as up to three stacked quads: shadow, outline,
 * fill. StyleAt converts design units to raster pixels at a given density, and sizes that come
 * back are divided by that density to return to local units. Layout and caret queries take the
 * density from the main camera, while Render takes it from the matrix it is handed. BlockOrigin
 * then aligns the block for both drawing and caret.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/render/Draw.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The lower bound keeps the later divisions by density finite when an object is scaled to zero.
float Text::Density() const {
    const float ppu = Camera::main() ? Camera::main()->PixelsPerUnit() : 100.0f;
    return std::max(1e-4f, std::fabs(transform()->lossyScale().y) * ppu);
}

TextStyle Text::StyleAt(float density, float wrapWidthLocal) const {
    TextStyle s;
    s.font = font;
    s.pixelSize = static_cast<int>(std::lround(fontSize * sizeScale * density));
    s.bold = bold;
    s.italic = italic;
    // A visible outline never rounds away: width 0.3 at density 1 rounds to 0 and is raised to 1
    // pixel.
    s.outline = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * density))) : 0;
    // Rounded down so a line cannot be wider than the rect; the small addend keeps a product such
    // as 299.9999 at 300 instead of 299. Zero means no wrapping.
    s.wrapWidth = wrap && wrapWidthLocal > 0
                      ? std::max(1, static_cast<int>(std::floor(wrapWidthLocal * density + 1e-3f)))
                      : 0;
    s.hAlign = AnchorColumn(alignment);
    s.rightToLeft = rightToLeft;
    s.script = script;
    return s;
}

// Y grows upwards and the result is the block's bottom left corner, hence 1 - row. In a rect 100
// high at y 0, a block 40 high lands at 60 (upper), 30 (middle) or 0 (lower).
Vec2 Text::BlockOrigin(Rect r, float w, float h) const {
    const float col = AnchorColumn(alignment) / 2.0f, row = AnchorRow(alignment) / 2.0f;
    return {r.x + (r.width - w) * col, r.y + (r.height - h) * (1 - row)};
}

float Text::preferredWidth() const {
    if (text.empty()) return 0;
    const float d = Density();
    const auto size = TextRasterizer::Measure(StyleAt(d, 0), text);
    return size ? size->x / d : 0;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    const float d = Density();
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0;
    // The wrapped height is known only from a laid-out raster; without one the unwrapped measure
    // below stands in.
    if (wrap && width > 0) {
        if (const TextRaster* r = TextRasterizer::Get(StyleAt(d, width), text)) return r->height / d;
    }
    const auto size = TextRasterizer::Measure(StyleAt(d, 0), text);
    return size ? size->y / d : 0;
}

LayoutSizes Text::GetLayoutSizes(int axis) const {
    return {0, axis == 0 ? preferredWidth() : preferredHeight(), -1};
}

Vec2 Text::CaretLocal(size_t index, float* lineHeight) const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const float d = Density();
    const TextStyle style = StyleAt(d, 0);
    const float h = TextRasterizer::LineHeight(style) / d;
    const auto full = TextRasterizer::Measure(style, text);
    const auto prefix = TextRasterizer::Measure(style, text.substr(0, std::min(index, text.size())));
    // The caret stands one prefix width from the reading edge. With a block 100 wide and a prefix
    // of 30, that is 30 from the left, or 70 when right to left.
    const float w = full ? full->x / d : 0, pw = prefix ? prefix->x / d : 0;
    const Vec2 o = BlockOrigin(r, w, h);
    if (lineHeight) *lineHeight = h;
    return {rightToLeft ? o.x + w - pw : o.x + pw, o.y};
}

void Text::Render(const UIRenderArgs& args) {
    const RectTransform* rt = rectTransform();
    if (text.empty() || !rt) return;
    const Color c = FinalColor(args.alpha);
    if (c.a <= 0) return;
    const Affine& m = args.localToPixel;
    const float sx = m.ScaleX(), sy = m.ScaleY();
    if (sx <= 0 || sy <= 0) return;
    const Rect r = rt->rect();
    // The font size follows the vertical scale, but wrapping is a horizontal limit, so it is
    // worked out again from sx. With a width of 300, sx 1 and sy 2, StyleAt gives 600 and the next
    // step corrects it to 300.
    TextStyle style = StyleAt(sy, r.width);
    if (wrap && r.width > 0)
        style.wrapWidth = std::max(1, static_cast<int>(std::floor(r.width * sx + 1e-3f)));
    if (style.pixelSize < 1) return;
    const TextRaster* raster =
        TextRasterizer::Get(style, text, raster_.Changed(style.pixelSize, style.wrapWidth));
    if (!raster) return;
    // Local units per raster pixel: exactly 1:1 on screen unless a stand-in raster of another size is used.
    const float grow = float(style.pixelSize) / float(raster->pixelSize);
    // If 40 pixels are wanted and the raster was made at 20, grow is 2, so the block keeps its
    // intended size on screen.
    const float kx = grow / sx, ky = grow / sy;
    const float bw = raster->width * kx, bh = raster->height * ky;
    const Vec2 o = BlockOrigin(r, bw, bh);
    const float tint = stateTint().a * args.alpha;
    if (shadowColor.a > 0) {
        draw::Quad(raster->fill, {0, 0, float(raster->width), float(raster->height)}, m,
                   {o.x + shadowOffset.x, o.y + shadowOffset.y, bw, bh},
                   shadowColor.WithAlpha(shadowColor.a * color.a * tint));
    }
    if (raster->outline && outlineColor.a > 0) {
        // The outline raster has its own size and is centred on the fill: 110 wide around 100
        // starts 5 further left.
        const float ow = raster->outlineWidth * kx, oh = raster->outlineHeight * ky;
        draw::Quad(raster->outline, {0, 0, float(raster->outlineWidth), float(raster->outlineHeight)}, m,
                   {o.x - (ow - bw) / 2, o.y - (oh - bh) / 2, ow, oh},
                   outlineColor.WithAlpha(outlineColor.a * color.a * tint));
    }
    draw::Quad(raster->fill, {0, 0, float(raster->width), float(raster->height)}, m, {o.x, o.y, bw, bh}, c);
}

}  // namespace engine
