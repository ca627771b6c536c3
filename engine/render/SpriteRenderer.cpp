/*
 * Rasterises a sprite at the pixel size it will cover on screen and draws it as a tinted quad
 * placed around its pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/Draw.h"

namespace engine {

void SpriteRenderer::Render(const RenderContext& ctx) {
    if (!sprite || color.a <= 0) return;
    const Vec2 s = size();
    const Vec2 pivot = sprite.pivot();
    const Rect local{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    // A flip is a negative scale about the local origin, which is the pivot, so the sprite mirrors
    // in place.
    const Affine m = ctx.localToPixel * Affine::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    const int pw = static_cast<int>(std::lround(s.x * m.ScaleX()));
    const int ph = static_cast<int>(std::lround(s.y * m.ScaleY()));
    if (pw <= 0 || ph <= 0) return;
    const Texture tex = sprite.Acquire(pw, ph, raster_.Changed(pw, ph));
    if (!tex) return;
    draw::Quad(tex, {0, 0, float(tex.width), float(tex.height)}, m, local, color);
}

}  // namespace engine
