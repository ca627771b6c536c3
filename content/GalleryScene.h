#pragma once

namespace content {

// The widget gallery: every UI control of the engine in the game's look, on one screen. Golden-image
// tests render it, so it must stay deterministic on the virtual clock.
constexpr int kGallerySceneIndex = 90;
void BuildGalleryScene();
void RegisterGalleryScene();

}  // namespace content
