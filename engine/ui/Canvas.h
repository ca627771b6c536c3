#pragma once
#include <SDL_rect.h>

#include <functional>

#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Graphic;

// A root of UI drawing. World space by default: the root canvas gets a scale of 0.01, so one UI unit
// is one design pixel and UI and world objects share one space, and the size of the design area.
// A screen-space canvas is fitted to the camera's whole view each frame (it covers spare space too).
// Graphics below draw in hierarchy order; canvases sort among renderers by layer and order.
class Canvas : public Renderer {
  public:
    enum class RenderMode { WorldSpace, ScreenSpaceCamera };
    static constexpr float kWorldScale = 0.01f;

    RenderMode renderMode = RenderMode::WorldSpace;
    // A nested canvas draws inline with its parent canvas unless it overrides sorting.
    bool overrideSorting = false;

    void Awake() override;
    void OnEnable() override;
    void Render(const RenderContext& ctx) override;
    bool DrawnAsItem() const override;
    bool isRootCanvas() const;

    struct Visit {
        Graphic* graphic;
        Affine localToPixel;
        float alpha;
        SDL_Rect clip;  // w < 0: none
        bool blocksRaycasts;
    };
    // This canvas's graphics in draw order. `visual` includes press feedback (drawing), hit tests
    // leave it out so a shrinking button keeps its full target.
    void ForEachGraphic(const Affine& canvasToPixel, bool visual,
                        const std::function<void(const Visit&)>& fn) const;
    void FitToCamera(const Camera& camera);

    // Runs layout (groups, fitters) and screen-space fitting now rather than at the next draw.
    static void ForceUpdateCanvases();
};

}  // namespace engine
