/*
 * Turns the scene into one frame of draw calls. Install hooks Draw, DrawIfChanged and
 * ReleaseTextures into Graphics once; after that a frame walks the object tree, sorts the
 * renderers found and lets them draw through the draw functions. DrawIfChanged and Prepare wrap
 * the same Draw in a recording, so the frame can be compared, replayed or dropped. Draw also
 * counts frames, and the texture caches are trimmed by that count.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Graphics.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

void Renderer::OnEnable() {
    RenderSystem::Get().Install();
}

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

void RenderSystem::Install() {
    if (installed_) return;
    installed_ = true;
    Graphics::Get().onDraw().Add([this] { Draw(); });
    Graphics::Get().SetFrameDrawer([this](Color clear, bool mustRedraw) { return DrawIfChanged(clear, mustRedraw); });
    Graphics::Get().onShutdown().Add([this] { ReleaseTextures(); });
}

std::vector<RenderSystem::Item> RenderSystem::CollectItems() const {
    std::vector<Item> items;
    std::function<void(Transform*, const Affine&)> walk = [&](Transform* t, const Affine& parent) {
        GameObject* go = t->gameObject();
        // Returning here leaves out the whole subtree, not just this object.
        if (go->IsDestroyPending() || !go->activeInHierarchy()) return;
        const Affine world = parent * Affine::Local(t);
        for (const auto& c : go->components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || r->IsDestroyPending() || !r->enabled() || !r->DrawnAsItem()) continue;
            items.push_back({r, world, SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder});
        }
        for (Transform* child : t->children()) walk(child, world);
    };
    for (Transform* root : World::Get().Roots()) walk(root, Affine{});
    // Stable, so items equal in layer and order keep the order of the walk, parents before
    // children. Layer 0 with order 5 still comes before layer 1 with order 0.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    return items;
}

void RenderSystem::Draw() {
    SDL_Renderer* target = Graphics::Get().renderer();
    if (!target) return;
    // The rasters of a screen no longer shown go once the next screen has drawn its first frame: the
    // idle trim below counts frames, and a window left alone draws about one a second.
    static int drawnScene = -1;
    const int scene = SceneManager::GetActiveScene().buildIndex;
    const bool newScene = scene != drawnScene;
    drawnScene = scene;
    draw::SetTarget(target, Graphics::Get().surface());
    beforeDraw_.Raise();
    RenderStats::itemsDrawn = 0;
    if (Camera* cam = Camera::main()) {
        RenderContext ctx;
        ctx.camera = cam;
        ctx.worldToPixel = cam->WorldToPixelMatrix();
        for (const Item& item : CollectItems()) {
            ctx.localToPixel = ctx.worldToPixel * item.world;
            item.renderer->Render(ctx);
            ++RenderStats::itemsDrawn;
        }
    }
    // Runs without a camera too: the clip is reset and the frame still counts.
    draw::SetClip(nullptr);
    draw::Flush();
    ++RenderStats::framesDrawn;
    if (newScene || RenderStats::framesDrawn % 60 == 0) {
        const int64_t idle = newScene ? 1 : kMaxIdleFrames;  // 1: not used in the frame just drawn
        Sprite::TrimCache(RenderStats::framesDrawn, idle);
        TextRasterizer::TrimCache(RenderStats::framesDrawn, idle);
    }
}

bool RenderSystem::DrawIfChanged(Color clear, bool mustRedraw) {
    // Recording has to start before Draw, so that its calls are collected for the comparison.
    draw::BeginRecording(clear);
    Draw();
    const bool changed = draw::EndRecording();
    if (!changed && !mustRedraw) {
        draw::Discard();
        return false;
    }
    std::vector<std::pair<int, int>> rows;
    // The rows Replay reports are the ones handed on for presenting.
    draw::Replay(mustRedraw, &rows);
    Graphics::Get().PresentRows(rows);
    return true;
}

// A full Draw runs for its side effects, so the frame counter, the remembered scene and cache
// trimming advance here as well.
void RenderSystem::Prepare() {
    if (!Graphics::Get().renderer()) return;
    draw::BeginRecording(Color::Hex(0));
    Draw();
    draw::EndRecording();
    draw::Discard();
}

void RenderSystem::ReleaseTextures() {
    // Pending draws may still use cached textures, so they are flushed before the caches are
    // emptied.
    draw::Flush();
    draw::ForgetShown();
    Sprite::ReleaseTextures();
    TextRasterizer::ReleaseTextures();
    draw::SetTarget(nullptr);
}

}  // namespace engine
