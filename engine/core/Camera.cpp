/*
 * Keeps the enabled cameras in a list and converts between world units and pixels. The conversions
 * share one scale, the visible height (twice orthographicSize) over the screen height, so
 * refitting the size changes them all.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

Camera* Camera::main() {
    auto& cams = Cameras();
    return cams.empty() ? nullptr : cams.front();
}

void Camera::OnEnable() {
    Cameras().push_back(this);
    if (fitDesignArea) FitDesignArea();
}
// The others keep their order, so the next oldest becomes main; a camera enabled again joins at
// the back.
void Camera::OnDisable() { std::erase(Cameras(), this); }
void Camera::LateUpdate() {
    if (fitDesignArea) FitDesignArea();
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

void Camera::FitDesignArea() {
    const float designAspect = float(Screen::kDesignWidth) / float(Screen::kDesignHeight);
    const float halfH = Screen::kDesignHeight / 200.0f;
    // Screens narrower than the design fit its width instead: 720 x 1280 on an aspect of 0.45
    // gives 3.6 / 0.45 = 8 rather than 6.4. A size set by hand is overwritten while fitDesignArea
    // is on.
    orthographicSize = aspect() >= designAspect ? halfH : (Screen::kDesignWidth / 200.0f) / aspect();
}

float Camera::WorldPerPixel() const { return orthographicSize * 2.0f / static_cast<float>(Screen::height()); }

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 c = transform()->position().xy();
    const float ppu = 1.0f / WorldPerPixel();
    return {(world.x - c.x) * ppu + Screen::width() / 2.0f, (world.y - c.y) * ppu + Screen::height() / 2.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 c = transform()->position().xy();
    const float wpp = WorldPerPixel();
    return {(screen.x - Screen::width() / 2.0f) * wpp + c.x, (screen.y - Screen::height() / 2.0f) * wpp + c.y, 0};
}

Affine Camera::WorldToPixelMatrix() const {
    const Vec2 c = transform()->position().xy();
    const float ppu = PixelsPerUnit();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The negative scale turns y downwards; the offsets put the camera's position at the screen
    // centre.
    return {ppu, 0, 0, -ppu, w / 2.0f - c.x * ppu, h / 2.0f + c.y * ppu};
}

Rect Camera::VisibleWorldRect() const {
    const Vec2 c = transform()->position().xy();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x - halfW, c.y - halfH, halfW * 2, halfH * 2};
}

}  // namespace engine
