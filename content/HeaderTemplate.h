#pragma once

namespace core {
class GameServices;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The screen header across the top of `canvas`: a back button at the left and the coin counter
// (tagged "Candy") with its add button at the right, wired by Header. `sceneIndex` is where
// the back button leads; -1 opens the pause dialog. The middle is left for the screen's own label.
engine::GameObject* BuildHeader(engine::Transform* canvas, int sceneIndex, core::GameServices& services);

}  // namespace content
