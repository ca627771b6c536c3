#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Composes local -> world -> pixel.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (*this * o) applies o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // The identity when the map is singular (a zero scale): nothing maps back.
    Affine Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {};
        const float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    // No rotation or skew: rectangles stay axis-aligned (mirroring allowed).
    bool AxisAligned() const { return std::fabs(b) < 1e-4f * ScaleX() && std::fabs(c) < 1e-4f * ScaleY(); }

    static constexpr Affine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Translate * rotate (degrees, counter-clockwise) * scale: the local map of a Transform.
    static Affine TRS(Vec2 t, float degrees, Vec2 s) {
        const float r = degrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // The map from a transform's local space to world space.
    static Affine Local(const Transform* t);
    static Affine World(const Transform* t);
};

}  // namespace engine
