#pragma once
#include "engine/core/Math.h"
#include "presentation/OrientationSwitch.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// The wide-window placements of the screens built for portrait: the canvas takes the wide design
// area (1600 x 900 design pixels, origin top-left, y down like the portrait one).
namespace content::wide {

constexpr float kWidth = presentation::OrientationSwitch::kWideWidth;
constexpr float kHeight = presentation::OrientationSwitch::kWideHeight;
constexpr float kHeaderHeight = 128;

// Makes the scene's camera show the wide area in a wide window and puts the layout on the canvas,
// which takes the wide size.
presentation::OrientationSwitch* Install(engine::GameObject* camera, engine::RectTransform* canvas);
// The background art covers the wide window undistorted, its horizon at the bottom.
void Background(presentation::OrientationSwitch& layout, engine::RectTransform* background);
// The header spans the width: its bar stretches, the coin counter keeps to the right edge and the
// title plate to the middle.
void Header(presentation::OrientationSwitch& layout, engine::GameObject* header);
// A node made by ui::Node (top-left anchored) moved by (dx, dy) design pixels, y down.
void Shift(presentation::OrientationSwitch& layout, engine::RectTransform* rt, float dx, float dy);
// A node made by ui::Node placed at (x, y) with size (w, h) in the wide area.
void Place(presentation::OrientationSwitch& layout, engine::RectTransform* rt, float x, float y, float w, float h);

}  // namespace content::wide
