#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Affine.h"

namespace engine {

// Orthographic camera looking down the view axis. orthographicSize is half the visible height in
// world units (100 design pixels each). The first enabled camera is the main one.
class Camera : public Component {
public:
    static Camera* main();

    float orthographicSize = 6.4f;
    Color backgroundColor = Color::Hex(0x1d2a4a);
    // When set, the size is refitted every frame so the whole design area stays visible.
    bool fitDesignArea = true;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    float aspect() const;
    Vec2 WorldToScreenPoint(Vec3 world) const;  // pixels, origin bottom-left
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // World units per screen pixel.
    float WorldPerPixel() const;
    float PixelsPerUnit() const { return 1.0f / WorldPerPixel(); }
    void FitDesignArea();

    // Output pixels as the renderer addresses them: origin top-left, y down. The camera's own
    // rotation and scale are ignored (it only pans).
    Affine WorldToPixelMatrix() const;
    Vec2 WorldToPixel(Vec2 world) const { return WorldToPixelMatrix().Apply(world); }
    Vec2 PixelToWorld(Vec2 pixel) const { return WorldToPixelMatrix().Inverse().Apply(pixel); }
    // The world rectangle the screen shows (the design area plus any spare space around it).
    Rect VisibleWorldRect() const;

    // Design pixels: the 720 x 1280 design area, origin top-left, y down, centred on the world origin.
    static Vec2 DesignToWorld(Vec2 design) { return {(design.x - 360.0f) / 100.0f, (640.0f - design.y) / 100.0f}; }
    static Vec2 WorldToDesign(Vec2 world) { return {world.x * 100.0f + 360.0f, 640.0f - world.y * 100.0f}; }
};

}  // namespace engine
