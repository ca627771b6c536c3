#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Affine.h"

namespace engine {

class Camera;

struct RenderContext {
    const Camera* camera = nullptr;
    Affine worldToPixel;  // world units -> output pixels (top-left origin, y down)
    Affine localToPixel;  // the renderer's own object -> output pixels
};

// Anything the render system draws as one sorted item: sprites, lines, canvases. Items are drawn by
// sorting layer, then order in layer, then hierarchy order.
class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void OnEnable() override;
    virtual void Render(const RenderContext& ctx) = 0;
    // False for renderers drawn by something else (a canvas nested in another canvas).
    virtual bool DrawnAsItem() const { return true; }
};

}  // namespace engine
