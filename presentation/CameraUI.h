#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace presentation {

// Keeps the Canvas on its object drawn through the scene's main camera, fitted to the camera's
// whole view. Re-applies at its first frame and after every scene load while enabled, because a
// long-lived canvas outlives the cameras of the scenes.
class CameraUI : public engine::Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // No canvas: a warning. No main camera yet: the canvas still switches to follow the camera,
    // and is fitted once one draws.
    void SetCamera();

  private:
    bool started_ = false;
};

}  // namespace presentation
