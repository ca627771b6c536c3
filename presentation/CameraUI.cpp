/*
 * Switches a canvas to camera space and fits it to the main camera, from Start, from later enables
 * and from a scene-load listener that Awake registers.
 */
#include "presentation/CameraUI.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace presentation {
using namespace engine;

void CameraUI::Awake() {
    SceneManager::sceneLoaded().Add(this, [this](int, const std::string&) {
        if (isActiveAndEnabled()) SetCamera();
    });
}

void CameraUI::OnEnable() {
    // The first enable comes before Start, which does the first fit itself; only re-enabling needs
    // it here.
    if (started_) SetCamera();
}

void CameraUI::Start() {
    started_ = true;
    SetCamera();
}


void CameraUI::SetCamera() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) {
        Log::Warning("CameraUI: no canvas on " + gameObject()->name());
        return;
    }
    // A camera-space canvas is refitted to the main camera before every draw.
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    if (Camera* cam = Camera::main()) canvas->FitToCamera(*cam);
}

}  // namespace presentation
