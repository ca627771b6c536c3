#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Nine-slice borders in design pixels of the sprite (one design pixel = one SVG user unit).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class SpriteSource;

// A picture: SVG art rasterised on demand at the pixel size it is drawn at, or a bitmap (PNG) kept
// at its own resolution. Value type; copies share the source and its texture cache.
class Sprite {
  public:
    Sprite() = default;

    // A packaged resource by name ("ui/button.svg", "ui/coin.png"). Each name is read once; a missing
    // or broken file logs one line and gives an empty sprite, which draws nothing.
    static Sprite Load(const std::string& name);
    // Art made in code. The id names the source in the cache: a second call with the same id answers
    // the first source, whatever its text.
    static Sprite FromSvg(const std::string& id, std::string svgText);

    Sprite WithBorder(SpriteBorder border) const;
    Sprite WithPivot(Vec2 pivot) const;

    explicit operator bool() const { return src_ != nullptr; }
    bool operator==(const Sprite& o) const {
        return src_ == o.src_ && border_ == o.border_ && pivot_ == o.pivot_;
    }
    // Size in design pixels (an SVG's width/height, a bitmap's pixels).
    Vec2 size() const;
    const SpriteBorder& border() const { return border_; }
    Vec2 pivot() const { return pivot_; }
    const std::string& name() const;

    // The whole sprite as a texture of (about) w x h pixels. Exact sizes are cached; with
    // `approximate`, any cached raster of this sprite is good enough (used while a size animates).
    Texture Acquire(int w, int h, bool approximate) const;

    // Cache upkeep for the render system: drop rasters not used for `maxIdleFrames`.
    static void TrimCache(int64_t frame, int64_t maxIdleFrames);
    // Frees every texture (the renderer is going away); sources stay and re-rasterise later.
    static void ReleaseTextures();
    static size_t CachedTextureCount();

  private:
    std::shared_ptr<SpriteSource> src_;
    SpriteBorder border_;
    Vec2 pivot_{0.5f, 0.5f};
};

// Remembers the pixel size a drawable asked for last frame, so that a size that keeps changing (a
// scale animation) reuses a nearby raster instead of rasterising every frame.
struct RasterSizeTracker {
    int w = 0, h = 0;
    // True when the size differs from the previous request (and the request is remembered).
    bool Changed(int nw, int nh) {
        const bool changed = (w != 0 || h != 0) && (nw != w || nh != h);
        w = nw;
        h = nh;
        return changed;
    }
};

}  // namespace engine
