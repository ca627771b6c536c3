/*
 * Fits screens built for portrait into the wide area by recording, for each node, where it goes in
 * the wide layout. Install comes first, since the switch it returns is what the other functions
 * add their entries to. Place records an absolute spot and Shift an offset; Background and Header
 * work out the numbers and pass them on. Null nodes are skipped, but Install needs a real canvas.
 */
#include "content/WideLayout.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CCamera.h"

namespace content::wide {
using namespace engine;
using presentation::OrientationSwitch;

namespace {
// The art's own shape (portrait), kept when it is scaled to cover.
constexpr float kArtAspect = 720.0f / 1280.0f;
// Wide enough for windows up to 2.2:1; its bottom below what a 4:3 window shows under the area.
constexpr float kCoverWidth = 2000;
// A 4:3 window as wide as the area is 1200 high; with the extra 300 split evenly it ends at 1050,
// still above this edge.
constexpr float kCoverBottom = 1100;
}  // namespace

OrientationSwitch* Install(GameObject* camera, RectTransform* canvas) {
    if (auto* cam = camera ? camera->GetComponent<presentation::CCamera>() : nullptr)
        cam->SetFollowWide(true);
    else
        Log::Warning(
            "wide layout: the scene's camera has no screen adaptation; wide windows stay letterboxed");
    auto* layout = canvas->gameObject()->AddComponent<OrientationSwitch>();
    // Only the size changes: the canvas keeps its present position and scale.
    OrientationSwitch::Placement p{canvas->anchoredPosition(), {kWidth, kHeight}, canvas->localScale()};
    layout->Add(canvas, p);
    return layout;
}

void Background(OrientationSwitch& layout, RectTransform* background) {
    if (!background) return;
    const float h = kCoverWidth / kArtAspect;
    Place(layout, background, kWidth / 2, kCoverBottom - h / 2, kCoverWidth, h);
    // Any wider or taller window: the cover follows what the window shows.
    background->gameObject()->AddComponent<presentation::WideCover>()->artAspect = kArtAspect;
}

void Header(OrientationSwitch& layout, GameObject* header) {
    if (!header) return;
    auto* bar = static_cast<RectTransform*>(header->transform());
    Place(layout, bar, kWidth / 2, kHeaderHeight / 2, kWidth, kHeaderHeight);
    // The children move by the bar's growth: a bar 720 wide gives 880, so the coins move by 880
    // and a middle plate by 440.
    const float grow = kWidth - bar->sizeDelta().x;
    for (const char* right : {"Coins"})
        if (Transform* t = header->transform()->Find(right))
            Shift(layout, static_cast<RectTransform*>(t), grow, 0);
    for (const char* middle : {"LevelPlate", "TitlePlate"})
        if (Transform* t = header->transform()->Find(middle))
            Shift(layout, static_cast<RectTransform*>(t), grow / 2, 0);
}

void Shift(OrientationSwitch& layout, RectTransform* rt, float dx, float dy) {
    if (rt) layout.AddShift(rt, {dx, -dy});
}

void Place(OrientationSwitch& layout, RectTransform* rt, float x, float y, float w, float h) {
    if (!rt) return;
    // Design y runs down and anchored y runs up, hence the sign change here and in Shift.
    layout.Add(rt, {{x, -y}, {w, h}, rt->localScale()});
}

}  // namespace content::wide
