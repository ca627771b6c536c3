#include "presentation/CCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "presentation/OrientationSwitch.h"

namespace presentation {
using namespace engine;

void CCamera::Awake() { OnCreate(); }

void CCamera::OnCreate() {
    cam = GetComponent<Camera>();
    if (!cam) {
        Log::Error("CCamera: no camera on " + gameObject()->name());
        return;
    }
    cam->fitDesignArea = false;  // this component decides the size
    // A fixed design width pins the width and lets the height follow the ratio; otherwise
    // minHeight is pinned and the width follows.
    matchWidth = minWidth == maxWidth;
    if (landscape) {
        minAspect = minWidth / std::min(minHeight, maxHeight);
        maxAspect = maxWidth / std::max(minHeight, maxHeight);
    } else {
        minAspect = minHeight / std::max(minWidth, maxWidth);
        maxAspect = maxHeight / std::min(minWidth, maxWidth);
    }
    // std::clamp in the two SetUp methods needs its lower limit not to exceed the upper one.
    if (!(minAspect <= maxAspect)) {
        Log::Warning("CCamera: the design size range is inverted; using the design size as is");
        maxAspect = minAspect;
    }
    UpdateCamera();
}

void CCamera::Update() {
    if (cam && (Screen::width() != screenWidth || Screen::height() != screenHeight)) UpdateCamera();
}

void CCamera::UpdateCamera() {
    if (!cam) return;
    screenWidth = Screen::width();
    screenHeight = Screen::height();
    wide = followWide && OrientationSwitch::IsWide(screenWidth, screenHeight);
    if (wide) {
        // Height first: the wide area fills the height; narrower wide windows show sky above and below.
        aspect = float(screenWidth) / float(screenHeight);
        width = OrientationSwitch::kWideWidth / 200;
        height = OrientationSwitch::kWideHeight / 200;
        // At 1400x1000 the height of 4.5 would cut the sides, so 8 / 1.4 = 5.71 wins and the full
        // 1600 pixels of width fit.
        cam->orthographicSize = std::max(height, width / aspect);
        virtualHeight = cam->orthographicSize * 200;
        virtualWidth = virtualHeight * aspect;
        // The wide screens' art reaches past their area, so the whole window is theirs: no bars.
        width = virtualWidth / 200;
        height = virtualHeight / 200;
        onScreenSizeChanged.Raise();
        return;
    }
    if (landscape) {
        aspect = float(screenWidth) / float(screenHeight);
        SetUpForLandscape();
    } else {
        aspect = float(screenHeight) / float(screenWidth);
        SetUpForPortrait();
    }
    virtualHeight = cam->orthographicSize * 200;
    virtualWidth = landscape ? virtualHeight * aspect : virtualHeight / aspect;
    onScreenSizeChanged.Raise();
}

// May come before the camera is found: the flag is kept and OnCreate's own UpdateCamera applies
// it.
void CCamera::SetFollowWide(bool follow) {
    followWide = follow;
    UpdateCamera();
}

void CCamera::SetUpForLandscape() {
    const float c = std::clamp(aspect, minAspect, maxAspect);
    if (matchWidth) {
        width = minWidth / 200;
        height = width / c;
    } else {
        height = minHeight / 200;
        width = c * height;
    }
    cam->orthographicSize = aspect < minAspect ? width / aspect : height;
}

void CCamera::SetUpForPortrait() {
    const float c = std::clamp(aspect, minAspect, maxAspect);
    if (matchWidth) {
        width = minWidth / 200;
        height = c * width;
    } else {
        height = minHeight / 200;
        width = height / c;
    }
    // With the default sizes a 1080x2400 screen has aspect 2.22, above the limit 1560 / 720 =
    // 2.17, so the size is 2.22 * 3.6 = 8: 1600 pixels tall, 40 more than the design height.
    cam->orthographicSize = aspect < maxAspect ? height : aspect * width;
}

void UICamera::OnCreate() { CCamera::OnCreate(); }

UICamera* UICamera::Current() {
    engine::Camera* main = engine::Camera::main();
    return main ? main->gameObject()->GetComponent<UICamera>() : nullptr;
}

}  // namespace presentation
