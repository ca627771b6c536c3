#pragma once
#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite in world space at 100 design pixels per world unit, around the sprite's pivot.
class SpriteRenderer : public Renderer, public Fadeable {
  public:
    static constexpr float kPixelsPerUnit = 100;

    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // The sprite's size in local world units (before the transform's scale).
    Vec2 size() const { return sprite.size() / kPixelsPerUnit; }
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    void Render(const RenderContext& ctx) override;

  private:
    RasterSizeTracker raster_;
};

}  // namespace engine
