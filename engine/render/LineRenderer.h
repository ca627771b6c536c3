#pragma once
#include <vector>

#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline of a given width with round joins and caps, drawn as triangles with a one-pixel soft
// edge. Width and colour run from the start values to the end values along the line's length.
class LineRenderer : public Renderer, public Fadeable {
  public:
    // In world units when useWorldSpace, else in the object's local space.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  // world (or local) units
    Color startColor = Color::White(), endColor = Color::White();
    bool roundJoins = true;
    bool roundCaps = true;

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }

    float GetAlpha() const override { return startColor.a; }
    void SetAlpha(float alpha) override { startColor.a = endColor.a = alpha; }
    void Render(const RenderContext& ctx) override;
};

}  // namespace engine
