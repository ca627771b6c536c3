/*
 * Walks the tree under a canvas and hands each enabled graphic to a callback with its accumulated
 * matrix, alpha, clip box and raycast flag. ForEachGraphic first gathers the fades and masks of
 * the canvas's ancestors, then Walk goes down parent first, which gives the draw order. Render
 * passes a callback that draws, while hit tests use the same walk with visual off. Awake sizes a
 * root canvas for the design area, and FitToCamera sizes it for the whole camera view.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderStats.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// What stays the same for a whole walk. It points at the caller's function, so it must not outlive
// the ForEachGraphic call.
struct WalkState {
    bool visual;
    const std::function<void(const Canvas::Visit&)>* fn;
};

// Rounds the edges rather than the width, so boxes that share an edge still share it afterwards: x
// 10.4 with width 10.4 gives edges 10 and 21, hence width 11.
SDL_Rect PixelBox(const Affine& m, const Rect& r) {
    const SDL_FRect b = draw::Bounds(m, r);
    const int x0 = static_cast<int>(std::lround(b.x)), y0 = static_cast<int>(std::lround(b.y));
    const int x1 = static_cast<int>(std::lround(b.x + b.w)), y1 = static_cast<int>(std::lround(b.y + b.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// alpha, blocks and clip are passed by value, so what one subtree changes never reaches its
// siblings.
void Walk(const WalkState& s, Transform* t, const Affine& parent, float alpha, bool blocks, SDL_Rect clip,
          bool root) {
    GameObject* go = t->gameObject();
    if (go->IsDestroyPending() || !go->activeInHierarchy()) return;
    // The root takes the caller's matrix as it is, because that already contains the canvas's own
    // placement.
    Affine m = root ? parent : parent * Affine::Local(t);
    // This pass settles fade and press feedback before the next one hands out graphics, so
    // component order on the object doesn't matter. A group at 0.5 below another at 0.5 gives
    // 0.25; with ignoreParentGroups it gives 0.5.
    for (const auto& c : go->components()) {
        if (c->IsDestroyPending() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        } else if (auto* nested = dynamic_cast<Canvas*>(c.get());
                   nested && !root && nested->overrideSorting) {
            return;  // drawn as its own item
        } else if (auto* b = dynamic_cast<Button*>(c.get()); b && s.visual) {
            m = m * b->PressTransform();
        }
    }
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && !g->IsDestroyPending()) (*s.fn)({g, m, alpha, clip, blocks});
    }
    // Comes after the object's own graphics, so a mask cuts its children but not its own image.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            const SDL_Rect box = PixelBox(m, rt->rect());
            SDL_Rect out;
            if (clip.w < 0)
                clip = box;
            else if (SDL_IntersectRect(&clip, &box, &out))
                clip = out;
            else
                return;
            if (clip.w <= 0 || clip.h <= 0) return;
        }
    }
    for (Transform* child : t->children()) Walk(s, child, m, alpha, blocks, clip, false);
}
}  // namespace

// Only a root gets the scale; a nested canvas inherits it, and applying 0.01 twice would shrink it
// to 0.0001.
void Canvas::Awake() {
    if (!isRootCanvas()) return;
    transform()->SetLocalScale(kWorldScale);
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        rt->SetSizeDelta({float(Screen::kDesignWidth), float(Screen::kDesignHeight)});
    } else {
        Log::Warning("Canvas: " + gameObject()->name() +
                     " has no RectTransform; its children draw at its origin");
    }
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    UISystem::Install();
}

// A disabled canvas above doesn't count, so the answer can change while running.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

bool Canvas::DrawnAsItem() const {
    return overrideSorting || isRootCanvas();
}

void Canvas::ForEachGraphic(const Affine& canvasToPixel, bool visual,
                            const std::function<void(const Visit&)>& fn) const {
    const WalkState s{visual, &fn};
    // A nested canvas drawn on its own still fades with the groups above it and is clipped by the
    // masks above it (a list item with its own canvas inside a scroll view).
    float alpha = 1;
    bool blocks = true, groupsDone = false;
    SDL_Rect clip{0, 0, -1, -1};
    // Masks above lie outside this canvas's space. Undoing its world matrix before applying
    // canvasToPixel lets their rects be mapped from world space.
    const Affine pixelFromWorld = canvasToPixel * Affine::World(transform()).Inverse();
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!c->enabled() || c->IsDestroyPending()) continue;
            // A group that ignores its parents is still counted itself; only the groups above it
            // are left out. Masks further up go on clipping.
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !groupsDone) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                groupsDone = g->ignoreParentGroups;
            } else if (dynamic_cast<RectMask2D*>(c.get())) {
                if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
                    const SDL_Rect box = PixelBox(pixelFromWorld * Affine::World(t), rt->rect());
                    SDL_Rect out{0, 0, 0, 0};
                    if (clip.w < 0)
                        clip = box;
                    else if (SDL_IntersectRect(&clip, &box, &out))
                        clip = out;
                    else
                        clip = {0, 0, 0, 0};
                }
            }
        }
    }
    // Zero means that the masks leave nothing visible; the starting width of -1, for no mask,
    // passes this test.
    if (clip.w == 0 || clip.h == 0) return;
    Walk(s, transform(), canvasToPixel, alpha, blocks, clip, true);
}

void Canvas::Render(const RenderContext& ctx) {
    ForEachGraphic(ctx.localToPixel, true, [](const Visit& v) {
        if (v.alpha <= 0) return;
        draw::SetClip(v.clip.w >= 0 ? &v.clip : nullptr);
        v.graphic->Render({v.localToPixel, v.alpha});
        ++RenderStats::itemsDrawn;
    });
    // Whatever draws next must not be cut by the last graphic's mask.
    draw::SetClip(nullptr);
}

void Canvas::FitToCamera(const Camera& camera) {
    const Rect view = camera.VisibleWorldRect();
    transform()->SetLocalRotation(0);
    transform()->SetLocalScale(kWorldScale);
    transform()->SetPosition({view.Center().x, view.Center().y, transform()->position().z});
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        rt->SetPivot({0.5f, 0.5f});
        // Converts world units to UI units: a view 19.2 wide becomes 1920.
        rt->SetSize({view.width / kWorldScale, view.height / kWorldScale});
    }
}

void Canvas::ForceUpdateCanvases() {
    UISystem::UpdateCanvases();
}

}  // namespace engine
