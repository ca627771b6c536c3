#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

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
    void FitDesignArea();

    // Design pixels: the 720 x 1280 design area, origin top-left, y down, centred on the world origin.
    static Vec2 DesignToWorld(Vec2 design) { return {(design.x - 360.0f) / 100.0f, (640.0f - design.y) / 100.0f}; }
    static Vec2 WorldToDesign(Vec2 world) { return {world.x * 100.0f + 360.0f, 640.0f - world.y * 100.0f}; }
};

}  // namespace engine
