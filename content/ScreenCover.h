#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// Above the scene's canvases and the fly layer; dialogs sort above this.
inline constexpr int kCoverSortingOrder = 900;

// The four bars over the spare screen space around the design area, under `canvas`, with the Cover
// that sizes them. The bars sit around a design-area-sized frame centred in the canvas, so they
// work under a world-space canvas and under one that follows the camera.
engine::GameObject* BuildCover(engine::Transform* canvas);

}  // namespace content
