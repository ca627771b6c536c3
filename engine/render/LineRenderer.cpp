/*
 * Draws a polyline as one triangle mesh in pixel space, with width and colour blended along its
 * length. Render maps the points, drops repeats, then adds a quad strip per segment, a wedge at
 * each bend and optional round caps. Soft edges come from an outer ring of vertices with zero
 * alpha. The finished mesh goes to draw::Triangles in a single call.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Draw.h"

namespace engine {
namespace {
constexpr float kFringe = 1.0f;  // pixels of soft edge

struct Mesh {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    int Add(Vec2 p, SDL_Color c) {
        v.push_back({{p.x, p.y}, c, {0, 0}});
        return static_cast<int>(v.size() - 1);
    }
    void Tri(int a, int b, int c) { idx.insert(idx.end(), {a, b, c}); }
    // Corners must go round the outline, as the split runs from a to c; a crossed order would fold
    // the quad over itself.
    void Quad(int a, int b, int c, int d) { idx.insert(idx.end(), {a, b, c, a, c, d}); }
};

// Keeps the colour and drops just the alpha, so the edge fades without darkening towards black.
SDL_Color Clear(SDL_Color c) {
    return {c.r, c.g, c.b, 0};
}
// Positive when b lies on the side of a reached by turning from +x towards +y.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// A pie slice around `center` from angle a0 (radians, pixel space) through `sweep`, with a soft rim.
void Arc(Mesh& m, Vec2 center, float r, float a0, float sweep, SDL_Color c, bool round) {
    // Aims at about 3 pixels of rim per step: a full circle of radius 6 is 37.7 long and gets 13
    // steps. When not round, one step leaves a flat bevel.
    const int steps = round ? std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * r / 3.0f)), 2, 64) : 1;
    const int ci = m.Add(center, c);
    int prevRim = -1, prevOut = -1;
    for (int k = 0; k <= steps; ++k) {
        const float a = a0 + sweep * float(k) / float(steps);
        const Vec2 dir{std::cos(a), std::sin(a)};
        const int rim = m.Add(center + dir * r, c);
        const int out = m.Add(center + dir * (r + kFringe), Clear(c));
        if (k > 0) {
            m.Tri(ci, prevRim, rim);
            m.Quad(prevRim, prevOut, out, rim);
        }
        prevRim = rim;
        prevOut = out;
    }
}

// The points must differ, or there is no direction. Just the long sides are softened; the ends
// stay hard for joins and caps to cover. From (0,0) to (10,0) with half width 2, the body spans y
// -2 to 2 and the fade reaches 3.
void Segment(Mesh& m, Vec2 p0, Vec2 p1, float h0, float h1, SDL_Color c0, SDL_Color c1) {
    const Vec2 d = (p1 - p0).Normalized();
    const Vec2 n{-d.y, d.x};
    const int a = m.Add(p0 + n * h0, c0), b = m.Add(p1 + n * h1, c1);
    const int c = m.Add(p1 - n * h1, c1), e = m.Add(p0 - n * h0, c0);
    const int ao = m.Add(p0 + n * (h0 + kFringe), Clear(c0)), bo = m.Add(p1 + n * (h1 + kFringe), Clear(c1));
    const int co = m.Add(p1 - n * (h1 + kFringe), Clear(c1)), eo = m.Add(p0 - n * (h0 + kFringe), Clear(c0));
    m.Quad(a, b, c, e);
    m.Quad(a, ao, bo, b);
    m.Quad(e, c, co, eo);
}
}  // namespace

void LineRenderer::Render(const RenderContext& ctx) {
    if (positions.empty() || (startColor.a <= 0 && endColor.a <= 0)) return;
    const Affine& m = useWorldSpace ? ctx.worldToPixel : ctx.localToPixel;
    const float scale = m.ScaleX();
    // Pixel points without repeats: a zero-length segment has no direction.
    std::vector<Vec2> pts;
    pts.reserve(positions.size());
    for (const Vec3& p : positions) {
        const Vec2 q = m.Apply(p.xy());
        if (pts.empty() || Vec2::Distance(pts.back(), q) > 0.01f) pts.push_back(q);
    }
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    // The first point is kept in any case, so the list is not empty here.
    const float total = along.back();
    // Points 0, 30 and 100 pixels along give 0, 0.3 and 1; a lone point uses the start values.
    auto frac = [&](size_t i) { return total > 0 ? along[i] / total : 0.0f; };
    auto half = [&](size_t i) {
        // The floor of half a pixel keeps thin lines at least one pixel wide.
        return std::max(0.5f, Mathf::LerpUnclamped(startWidth, endWidth, frac(i)) * scale / 2);
    };
    auto color = [&](size_t i) { return draw::ToSDL(Color::Lerp(startColor, endColor, frac(i))); };

    Mesh mesh;
    if (pts.size() == 1) {
        if (roundCaps) Arc(mesh, pts[0], half(0), 0, 2 * kPi, color(0), true);
        draw::Triangles(nullptr, mesh.v, mesh.idx);
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        Segment(mesh, pts[i], pts[i + 1], half(i), half(i + 1), color(i), color(i + 1));
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
        const Vec2 dA = (pts[k] - pts[k - 1]).Normalized(), dB = (pts[k + 1] - pts[k]).Normalized();
        const float turn = Cross(dA, dB);
        // A full reversal also has a cross product near 0, but its negative dot product lets it
        // through to get a join.
        if (std::fabs(turn) < 1e-6f && Vec2::Dot(dA, dB) > 0) continue;  // straight on
        // Fill the gap on the outer side of the turn.
        const float side = turn > 0 ? -1.0f : 1.0f;
        const Vec2 vA = Vec2{-dA.y, dA.x} * side, vB = Vec2{-dB.y, dB.x} * side;
        // Going from (1,0) to (0,1), the wedge starts at -90 degrees and sweeps +90.
        const float sweep = std::atan2(Cross(vA, vB), Vec2::Dot(vA, vB));
        Arc(mesh, pts[k], half(k), std::atan2(vA.y, vA.x), sweep, color(k), roundJoins);
    }
    if (roundCaps) {
        const Vec2 d0 = (pts[1] - pts[0]).Normalized();
        // Starts on the segment's normal and sweeps half a turn behind the point: for direction
        // (1,0), from 90 through 180 to 270 degrees. The end cap starts on the opposite normal and
        // so bulges forward.
        Arc(mesh, pts[0], half(0), std::atan2(d0.x, -d0.y), kPi, color(0), true);
        const size_t n = pts.size() - 1;
        const Vec2 d1 = (pts[n] - pts[n - 1]).Normalized();
        Arc(mesh, pts[n], half(n), std::atan2(-d1.x, d1.y), kPi, color(n), true);
    }
    draw::Triangles(nullptr, mesh.v, mesh.idx);
}

}  // namespace engine
