#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Synthetic pointer gestures for scripts and scene tests. Each returns a step to poll once per frame
// before the update; it answers true once the gesture's last event has been seen by a whole frame.
namespace InputDriver {
Vec2 DesignToScreen(Vec2 design);
Vec2 WorldToScreen(Vec2 world);
// Where a tap on the object lands: the centre of its rect, or its position.
Vec2 ObjectToScreen(const GameObject* object);

std::function<bool()> Tap(Vec2 screen);
std::function<bool()> Drag(Vec2 from, Vec2 to, double seconds);
// A drag through several points at a steady speed, `seconds` in all.
std::function<bool()> DragPath(std::vector<Vec2> points, double seconds);
}  // namespace InputDriver

}  // namespace engine
