#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace presentation {

// Picks the orthographic size so the design area (a range of sizes in design pixels) stays whole
// and unstretched on any screen ratio; the rest of the screen shows extra space.
class CCamera : public engine::Component {
public:
    bool landscape = false;
    float minWidth = 720, maxWidth = 720;
    float minHeight = 1280, maxHeight = 1560;

    float virtualWidth = 0, virtualHeight = 0;
    int screenWidth = 0, screenHeight = 0;
    float aspect = 1;
    bool matchWidth = true;
    float width = 0, height = 0;
    float minAspect = 1, maxAspect = 1;
    // A screen with a wide layout sets this: a wide window then shows the wide design area whole
    // instead of the portrait one.
    bool followWide = false;
    bool wide = false;
    engine::Event<> onScreenSizeChanged;

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    void Awake() override;
    void Update() override;
    void UpdateCamera();
    void SetFollowWide(bool follow);

protected:
    virtual void OnCreate();
    void SetUpForLandscape();
    void SetUpForPortrait();
    engine::Camera* cam = nullptr;
};

// The camera of the user interface: the scene's main camera carries it.
class UICamera : public CCamera {
public:
    // The main camera's, or null when the scene has none.
    static UICamera* Current();

protected:
    void OnCreate() override;
};

}  // namespace presentation
