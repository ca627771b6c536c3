#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Affine.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;

// Draws the scene each frame through the main camera: it listens to Graphics::onDraw once
// installed (renderers and canvases install it when first enabled). Main thread only.
class RenderSystem {
  public:
    static RenderSystem& Get();

    // Hooks drawing into the frame; repeated calls do nothing.
    void Install();
    bool installed() const { return installed_; }

    struct Item {
        Renderer* renderer;
        Affine world;  // the renderer's object -> world
        int layer;
        int order;
    };
    // Active, enabled renderers of live objects in draw order (back to front).
    std::vector<Item> CollectItems() const;
    // One frame's drawing: layout (onBeforeDraw), then every item. No main camera: nothing drawn.
    void Draw();
    // A window's frame: records Draw and replays it (after the clear) only when it differs from the
    // frame on screen or the window lost its content; answers whether it drew.
    bool DrawIfChanged(Color clear, bool mustRedraw);
    // Makes every texture the scene would draw now (rasters, text) without drawing a pixel: a
    // screen built while something else finishes is then quick to show.
    void Prepare();
    // Raised at the start of Draw, before anything is collected: UI layout runs here.
    Event<>& onBeforeDraw() { return beforeDraw_; }
    // Frees every cached texture (the renderer is going away).
    void ReleaseTextures();

    // Rasters unused for this many frames are freed.
    static constexpr int64_t kMaxIdleFrames = 600;

  private:
    bool installed_ = false;
    Event<> beforeDraw_;
};

}  // namespace engine
