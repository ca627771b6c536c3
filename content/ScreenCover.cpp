/*
 * Builds a frame the size of the design area and hangs four bars outside its edges to mask the
 * spare screen space. The bars are then handed to the Cover component on the same root.
 */
#include "content/ScreenCover.h"

#include "content/Theme.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/Cover.h"

namespace content {
using namespace engine;

namespace {
// The deep end of the night-sky backdrop, so the bars read as the sky going on.
const Color kBarColor = theme::kBar;
// Long enough to span the screen across the bar whatever the ratio.
constexpr float kBarLength = 4000;

// With both anchors on one point, the size delta is the bar's real size, and the zero position
// puts its pivot exactly on that point of the frame.
RectTransform* Bar(const char* name, Transform* frame, Vec2 anchor, Vec2 pivot, Vec2 size) {
    GameObject* go = CreateObject<RectTransform>(name, frame);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(size);
    go->AddComponent<Image>()->color = kBarColor;
    return rt;
}
}  // namespace

GameObject* BuildCover(Transform* canvas) {
    GameObject* root = CreateObject<RectTransform>("ScreenCover", canvas);
    auto* frame = static_cast<RectTransform*>(root->transform());
    frame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame->SetPivot({0.5f, 0.5f});
    frame->SetAnchoredPosition({0, 0});
    frame->SetSizeDelta({float(Screen::kDesignWidth), float(Screen::kDesignHeight)});
    // The root gets its own canvas with overridden sorting, so the cover's order applies instead
    // of the parent canvas's.
    auto* sorting = root->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = kCoverSortingOrder;

    auto* cover = root->AddComponent<presentation::Cover>();
    // Anchor and pivot face each other: the left bar's right edge sits on the frame's left edge,
    // so its 800 units extend outwards and cover none of the design area.
    cover->left = Bar("Left", frame, {0, 0.5f}, {1, 0.5f}, {800, kBarLength});
    cover->right = Bar("Right", frame, {1, 0.5f}, {0, 0.5f}, {800, kBarLength});
    cover->above = Bar("Above", frame, {0.5f, 1}, {0.5f, 0}, {kBarLength, 400});
    cover->below = Bar("Below", frame, {0.5f, 0}, {0.5f, 1}, {kBarLength, 400});
    return root;
}

}  // namespace content
