#pragma once

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace presentation {
class OrientationSwitch;
}

namespace content {

// What every screen stands on: the main camera (night backdrop, UI camera) and the screen's canvas
// of the 720 x 1280 design area.
struct SceneShell {
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::RectTransform* canvas = nullptr;
    // The wide-window switch over the canvas; null for a screen made without it.
    presentation::OrientationSwitch* wide = nullptr;
};

struct SceneShellOptions {
    bool wideLayout = true;  // the screen rearranges itself in a wide window
    bool designSize = true;  // the canvas takes the design area's size
};

// Builds the camera and the canvas named `canvasName`.
SceneShell BuildSceneShell(const char* canvasName, SceneShellOptions options = {});

// The night-sky picture behind a screen, larger than the design area so that a taller or wider
// window sees more sky rather than bars; with the shell's wide switch it follows the wide layout.
engine::RectTransform* AddNightBackground(const SceneShell& shell);

}  // namespace content
