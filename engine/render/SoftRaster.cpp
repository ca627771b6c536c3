#include "engine/render/SoftRaster.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::soft {
namespace {
// Picks two channels with eight free bits above each, so one 32-bit multiplication handles both.
constexpr uint32_t kRB = 0x00FF00FF;

// Premultiplied source over destination.
inline uint32_t Over(uint32_t s, uint32_t d) {
    // Adding 128 and then taking (x + (x >> 8)) >> 8 divides by 255 with rounding. A channel of
    // 200 under a source alpha of 128 gives 200 * 127 = 25400, plus 128 is 25528, plus 99 is
    // 25627, and the shift leaves 100.
    const uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & kRB) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    uint32_t ag = ((d >> 8) & kRB) * ia + 0x00800080;
    ag = (ag + ((ag >> 8) & kRB)) & 0xFF00FF00;
    // No channel overflows into the next as long as s is premultiplied: its channels are at most
    // its alpha, and the rest of d is at most 255 minus that.
    return s + (rb | ag);
}

// All four channels times f/256 (f in 0..256).
inline uint32_t Scale(uint32_t p, uint32_t f) {
    const uint32_t rb = (((p & kRB) * f) >> 8) & kRB;
    const uint32_t ag = (((p >> 8) & kRB) * f) & 0xFF00FF00;
    return rb | ag;
}

// a + (b - a) * f/256, per channel (f in 0..255).
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // The weights add up to 256, so a channel stays within 255 * 256 and fits 16 bits; f = 128
    // between 10 and 20 gives 15.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kRB) * g + (b & kRB) * f) >> 8) & kRB;
    const uint32_t ag = (((a >> 8) & kRB) * g + ((b >> 8) & kRB) * f) & 0xFF00FF00;
    return rb | ag;
}

// Values from 128 up gain one, so 255 becomes 256 and a shift by 8 then passes a channel
// unchanged; 127 stays 127.
inline uint32_t To256(uint32_t v) {
    return v + (v >> 7);
}  // 0..255 -> 0..256

// The tint of a draw: white with an alpha scales every channel alike; colours scale each one.
struct Tint {
    bool identity, uniform;
    uint32_t a, r, g, b;  // 0..256
    explicit Tint(SDL_Color c) {
        a = To256(c.a);
        // Colour factors include the alpha because the texels they scale are premultiplied: r =
        // 128 with a = 128 gives 64.
        r = To256(c.r * c.a / 255u);
        g = To256(c.g * c.a / 255u);
        b = To256(c.b * c.a / 255u);
        uniform = c.r == 255 && c.g == 255 && c.b == 255;
        identity = uniform && c.a == 255;
    }
    uint32_t Apply(uint32_t p) const {
        if (identity) return p;
        if (uniform) return Scale(p, a);
        return ((((p >> 24) * a) >> 8) << 24) | (((((p >> 16) & 0xFF) * r) >> 8) << 16) |
               (((((p >> 8) & 0xFF) * g) >> 8) << 8) | (((p & 0xFF) * b) >> 8);
    }
};

#if defined(__SSE2__)
// Four channels of one or two pixels in 16-bit lanes (B, G, R, A as they lie in memory).
inline __m128i Widen(uint32_t lo, uint32_t hi = 0) {
    return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(hi), int(lo)), _mm_setzero_si128());
}
// Premultiplied s over d, both widened; result widened.
inline __m128i Over16(__m128i s, __m128i d) {
    // Copies the alpha lane of each pixel over its four lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // At most 255 * 255 + 128 = 65153, which fits an unsigned 16-bit lane; hence the logical
    // shifts.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, ia), _mm_set1_epi16(128));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(s, t);
}
inline __m128i TintVector(const Tint& t) {
    // Same lane order as Widen, for two pixels at once; a factor of 256 times 255 still fits 16
    // bits.
    return _mm_setr_epi16(short(t.b), short(t.g), short(t.r), short(t.a), short(t.b), short(t.g), short(t.r),
                          short(t.a));
}
#endif

inline uint32_t Texel(const Source& t, int x, int y) {
    // Outside the texture counts as clear, so edges fade out when sampled between texels.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
    return t.pixels[size_t(y) * size_t(t.stride) + size_t(x)];
}

// Bilinear sample at 16.16 texel coordinates (texel centres at whole numbers).
inline uint32_t Sample(const Source& t, int32_t u, int32_t v) {
    // The arithmetic shift rounds down, below zero too: -0.25 is -16384, giving texel -1 and a
    // fraction of 192/256, three quarters of the way to texel 0.
    const int x = u >> 16, y = v >> 16;
    const uint32_t fx = (uint32_t(u) >> 8) & 0xFF, fy = (uint32_t(v) >> 8) & 0xFF;
    uint32_t p00, p10, p01, p11;
    if (x >= 0 && y >= 0 && x + 1 < t.width && y + 1 < t.height) {
        const uint32_t* row = t.pixels + size_t(y) * size_t(t.stride) + size_t(x);
        p00 = row[0];
        p10 = row[1];
        p01 = row[t.stride];
        p11 = row[t.stride + 1];
    } else {
        p00 = Texel(t, x, y);
        p10 = Texel(t, x + 1, y);
        p01 = Texel(t, x, y + 1);
        p11 = Texel(t, x + 1, y + 1);
    }
    if ((p00 | p10 | p01 | p11) == 0) return 0;
    return Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fy);
}

// Pixels x in [*from, *to) whose centre gives lo <= u0 + du * (x + 0.5) < hi.
void Narrow(float u0, float du, float lo, float hi, int* from, int* to) {
    // Without a step in x the whole row is either inside or outside, and the division below must
    // not run.
    if (std::fabs(du) < 1e-9f) {
        const float u = u0;
        if (u < lo || u >= hi) *to = *from;
        return;
    }
    // Solves the condition for x at both ends. With u0 = 0, du = 0.5 and the range 0 to 4, a is
    // -0.5 and b is 7.5, so pixels 0 to 7 remain.
    float a = (lo - u0) / du - 0.5f, b = (hi - u0) / du - 0.5f;
    int start, end;
    if (du > 0) {
        start = static_cast<int>(std::ceil(a));
        end = static_cast<int>(std::ceil(b));
    } else {
        // A falling u swaps the ends: hi now bounds the start and stays excluded, lo bounds the
        // end and stays included, hence floor plus one.
        start = static_cast<int>(std::floor(b)) + 1;
        end = static_cast<int>(std::floor(a)) + 1;
    }
    *from = std::max(*from, start);
    *to = std::min(*to, end);
}

bool Near(float v, float target) {
    return std::fabs(v - target) < 1e-4f;
}
}  // namespace

// Works in place on 32-bit pixels with alpha in the top byte. Run it once per surface; a second
// pass would darken translucent pixels again. The division rounds down, so no channel exceeds its
// alpha, which Over relies on.
void Premultiply(SDL_Surface* s) {
    if (!s || SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            if (a == 255) continue;
            if (a == 0) {
                // Clears leftover colour, so the p == 0 tests skip such pixels.
                row[x] = 0;
                continue;
            }
            row[x] = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) |
                     ((((p >> 8) & 0xFF) * a / 255) << 8) | ((p & 0xFF) * a / 255);
        }
    }
    SDL_UnlockSurface(s);
}

// m maps texel coordinates to target pixels, and src is in texels. A pure shift by whole pixels
// blends texel for pixel; anything else goes backwards from each pixel to its place in the
// texture.
void Textured(const Target& dst, const Source& tex, SDL_FRect src, const Affine& m, SDL_Color color) {
    if (!dst.pixels || !tex.pixels || color.a == 0 || src.w <= 0 || src.h <= 0) return;
    const Tint tint(color);
    // Pixel bounds of the mapped rectangle, clipped.
    const Vec2 c[4] = {m.Apply({src.x, src.y}), m.Apply({src.x + src.w, src.y}),
                       m.Apply({src.x + src.w, src.y + src.h}), m.Apply({src.x, src.y + src.h})};
    float fx0 = c[0].x, fx1 = c[0].x, fy0 = c[0].y, fy1 = c[0].y;
    for (const Vec2& p : c) {
        fx0 = std::min(fx0, p.x), fx1 = std::max(fx1, p.x);
        fy0 = std::min(fy0, p.y), fy1 = std::max(fy1, p.y);
    }
    const int bx0 = std::max(dst.x0, static_cast<int>(std::floor(fx0)));
    const int bx1 = std::min(dst.x1, static_cast<int>(std::ceil(fx1)));
    const int by0 = std::max(dst.y0, static_cast<int>(std::floor(fy0)));
    const int by1 = std::min(dst.y1, static_cast<int>(std::ceil(fy1)));
    if (bx0 >= bx1 || by0 >= by1) return;

    if (Near(m.a, 1) && Near(m.d, 1) && Near(m.b, 0) && Near(m.c, 0) && Near(m.tx, std::round(m.tx)) &&
        Near(m.ty, std::round(m.ty)) && Near(src.x, std::round(src.x)) && Near(src.y, std::round(src.y))) {
        // One texel per pixel.
        const int ox = static_cast<int>(std::lround(m.tx)), oy = static_cast<int>(std::lround(m.ty));
        const int sx0 = static_cast<int>(std::lround(src.x)), sy0 = static_cast<int>(std::lround(src.y));
        // Limits from the clipped bounds, from src and from the texture itself: with src.x = 10
        // and a shift of 5, drawing starts at pixel 15 or later.
        const int x0 = std::max({bx0, sx0 + ox, ox}),
                  x1 = std::min({bx1, sx0 + ox + static_cast<int>(std::lround(src.w)), ox + tex.width});
        const int y0 = std::max({by0, sy0 + oy, oy}),
                  y1 = std::min({by1, sy0 + oy + static_cast<int>(std::lround(src.h)), oy + tex.height});
#if defined(__SSE2__)
        const __m128i tv = TintVector(tint), zero = _mm_setzero_si128();
#endif
        for (int y = y0; y < y1; ++y) {
            const uint32_t* s = tex.pixels + size_t(y - oy) * size_t(tex.stride);
            uint32_t* d = dst.pixels + size_t(y) * size_t(dst.stride);
            int x = x0;
#if defined(__SSE2__)
            // Four pixels per step; the plain loop below takes the up to three left over, or the
            // whole row without SSE2.
            for (; x + 4 <= x1; x += 4) {
                const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + (x - ox)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sp, zero)) == 0xFFFF) continue;  // all clear
                const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
                __m128i lo = _mm_unpacklo_epi8(sp, zero), hi = _mm_unpackhi_epi8(sp, zero);
                if (!tint.identity) {
                    lo = _mm_srli_epi16(_mm_mullo_epi16(lo, tv), 8);
                    hi = _mm_srli_epi16(_mm_mullo_epi16(hi, tv), 8);
                }
                lo = Over16(lo, _mm_unpacklo_epi8(dp, zero));
                hi = Over16(hi, _mm_unpackhi_epi8(dp, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
            }
#endif
            for (; x < x1; ++x) {
                const uint32_t p = s[x - ox];
                if (p == 0) continue;
                d[x] = Over(tint.Apply(p), d[x]);
            }
        }
        return;
    }

    // Walking the target and looking up the source sets each covered pixel once, without the holes
    // a forward mapping leaves when enlarging.
    const Affine inv = m.Inverse();
    // Texel steps per pixel in 16.16: enlarging twice makes inv.a 0.5 and du 32768.
    const int32_t du = static_cast<int32_t>(std::lround(inv.a * 65536.0f));
    const int32_t dv = static_cast<int32_t>(std::lround(inv.b * 65536.0f));
    for (int y = by0; y < by1; ++y) {
        const float py = float(y) + 0.5f;
        // u(x) = inv.a * (x + 0.5) + rowU, v likewise.
        const float rowU = inv.c * py + inv.tx, rowV = inv.d * py + inv.ty;
        int from = bx0, to = bx1;
        // Both conditions cut the same range, so a rotated rectangle gets its own span in each
        // row, possibly none.
        Narrow(rowU, inv.a, src.x, src.x + src.w, &from, &to);
        Narrow(rowV, inv.b, src.y, src.y + src.h, &from, &to);
        if (from >= to) continue;
        // The last half moves texel centres to whole numbers, as Sample expects. At double size
        // without a shift, pixel 0 lands on 0.25 - 0.5 = -0.25: a quarter from outside the edge
        // and three quarters from texel 0.
        const float u = inv.a * (float(from) + 0.5f) + rowU - 0.5f,
                    v = inv.b * (float(from) + 0.5f) + rowV - 0.5f;
        int32_t U = static_cast<int32_t>(std::lround(u * 65536.0f)),
                V = static_cast<int32_t>(std::lround(v * 65536.0f));
        uint32_t* d = dst.pixels + size_t(y) * size_t(dst.stride);
        for (int x = from; x < to; ++x, U += du, V += dv) {
#if defined(__SSE2__)
            const int tx = U >> 16, ty = V >> 16;
            uint32_t p00, p10, p01, p11;
            if (tx >= 0 && ty >= 0 && tx + 1 < tex.width && ty + 1 < tex.height) {
                const uint32_t* row = tex.pixels + size_t(ty) * size_t(tex.stride) + size_t(tx);
                p00 = row[0], p10 = row[1], p01 = row[tex.stride], p11 = row[tex.stride + 1];
            } else {
                p00 = Texel(tex, tx, ty), p10 = Texel(tex, tx + 1, ty);
                p01 = Texel(tex, tx, ty + 1), p11 = Texel(tex, tx + 1, ty + 1);
            }
            if ((p00 | p10 | p01 | p11) == 0) continue;
            const short fx = short((uint32_t(U) >> 8) & 0xFF), fy = short((uint32_t(V) >> 8) & 0xFF);
            // Rows blended first (left and right columns side by side), then the columns.
            const __m128i top = Widen(p00, p10), bottom = Widen(p01, p11);
            // Blends downwards first, whereas Sample blends across first, so truncation can differ
            // slightly between the two.
            __m128i col = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                        _mm_mullo_epi16(bottom, _mm_set1_epi16(fy)));
            col = _mm_srli_epi16(col, 8);
            const short gx = short(256 - fx);
            // The left column is weighted in the low half and the right one in the high half;
            // shifting by 8 bytes brings them together for the sum.
            __m128i m = _mm_mullo_epi16(col, _mm_setr_epi16(gx, gx, gx, gx, fx, fx, fx, fx));
            __m128i px = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
            if (!tint.identity) px = _mm_srli_epi16(_mm_mullo_epi16(px, TintVector(tint)), 8);
            px = Over16(px, Widen(d[x]));
            d[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(px, px)));
#else
            const uint32_t p = Sample(tex, U, V);
            if (p != 0) d[x] = Over(tint.Apply(p), d[x]);
#endif
        }
    }
}

void Fill(const Target& dst, SDL_FRect rect, SDL_Color color) {
    if (!dst.pixels || color.a == 0) return;
    // Edges are rounded, not blended, so two rectangles sharing an edge at 10.4 both meet at pixel
    // 10, without a gap or overlap.
    const int x0 = std::max(dst.x0, static_cast<int>(std::lround(rect.x)));
    const int x1 = std::min(dst.x1, static_cast<int>(std::lround(rect.x + rect.w)));
    const int y0 = std::max(dst.y0, static_cast<int>(std::lround(rect.y)));
    const int y1 = std::min(dst.y1, static_cast<int>(std::lround(rect.y + rect.h)));
    const uint32_t a = color.a;
    const uint32_t p =
        (a << 24) | ((color.r * a / 255u) << 16) | ((color.g * a / 255u) << 8) | (color.b * a / 255u);
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = dst.pixels + size_t(y) * size_t(dst.stride);
        // The opaque case writes directly. Its end is held at x0 or above, since std::fill with an
        // end before its start would run on through memory.
        if (a == 255)
            std::fill(d + x0, d + std::max(x0, x1), p);
        else
            for (int x = x0; x < x1; ++x) d[x] = Over(p, d[x]);
    }
}

// Vertex colours are straight alpha and are premultiplied per pixel; a null tex means plain
// colour. Both windings are drawn, and a triangle with an index out of range is skipped while the
// others go on.
void Triangles(const Target& dst, const Source* tex, const SDL_Vertex* v, int vertexCount, const int* idx,
               int indexCount) {
    if (!dst.pixels) return;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        auto edge = [](const SDL_FPoint& a, const SDL_FPoint& b, float px, float py) {
            return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        };
        float area = edge(v[i0].position, v[i1].position, v[i2].position.x, v[i2].position.y);
        // Degenerate triangles go before area is used as a divisor.
        if (std::fabs(area) < 1e-6f) continue;
        // Swapping two corners makes the area positive, so inside means not negative for all three
        // edges.
        if (area < 0) {
            std::swap(i1, i2);
            area = -area;
        }
        const SDL_Vertex &a = v[i0], &b = v[i1], &c = v[i2];
        const int x0 = std::max(
            dst.x0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
        const int x1 = std::min(
            dst.x1, static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
        const int y0 = std::max(
            dst.y0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
        const int y1 = std::min(
            dst.y1, static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
        if (x0 >= x1 || y0 >= y1) continue;
        // Top-left rule (y down, this winding): pixels exactly on an edge belong to top and left edges only.
        auto topLeft = [](const SDL_FPoint& p, const SDL_FPoint& q) {
            // After the swap the corners run clockwise on screen, so a top edge goes right and a
            // left edge goes up. Neighbours walk a shared edge in opposite directions, so one of
            // them takes a centre lying on it and a translucent mesh shows no doubled seam.
            const float dx = q.x - p.x, dy = q.y - p.y;
            return (dy == 0 && dx > 0) || dy < 0;
        };
        const bool tl0 = topLeft(b.position, c.position), tl1 = topLeft(c.position, a.position),
                   tl2 = topLeft(a.position, b.position);
        const float inv = 1.0f / area;
        for (int y = y0; y < y1; ++y) {
            const float py = float(y) + 0.5f;
            uint32_t* d = dst.pixels + size_t(y) * size_t(dst.stride);
            for (int x = x0; x < x1; ++x) {
                const float px = float(x) + 0.5f;
                // Each value belongs to the corner opposite its edge and the three sum to area, so
                // dividing gives weights: 25 of 100 is a quarter of a.
                const float w0 = edge(b.position, c.position, px, py);
                const float w1 = edge(c.position, a.position, px, py);
                const float w2 = edge(a.position, b.position, px, py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
                const float fa = l0 * a.color.a + l1 * b.color.a + l2 * c.color.a;
                if (fa < 0.5f) continue;
                const float fr = l0 * a.color.r + l1 * b.color.r + l2 * c.color.r;
                const float fg = l0 * a.color.g + l1 * b.color.g + l2 * c.color.g;
                const float fb = l0 * a.color.b + l1 * b.color.b + l2 * c.color.b;
                const SDL_Color k{static_cast<Uint8>(fr + 0.5f), static_cast<Uint8>(fg + 0.5f),
                                  static_cast<Uint8>(fb + 0.5f),
                                  static_cast<Uint8>(std::min(255.0f, fa + 0.5f))};
                uint32_t p;
                if (tex) {
                    // Texture coordinates are fractions of the texture: 0.5 on a width of 4 is 2 -
                    // 0.5 = 1.5, midway between texels 1 and 2.
                    const float u =
                        (l0 * a.tex_coord.x + l1 * b.tex_coord.x + l2 * c.tex_coord.x) * float(tex->width) -
                        0.5f;
                    const float vv =
                        (l0 * a.tex_coord.y + l1 * b.tex_coord.y + l2 * c.tex_coord.y) * float(tex->height) -
                        0.5f;
                    p = Tint(k).Apply(Sample(*tex, static_cast<int32_t>(std::lround(u * 65536.0f)),
                                             static_cast<int32_t>(std::lround(vv * 65536.0f))));
                } else {
                    const uint32_t al = k.a;
                    p = (al << 24) | ((k.r * al / 255u) << 16) | ((k.g * al / 255u) << 8) | (k.b * al / 255u);
                }
                if (p != 0) d[x] = Over(p, d[x]);
            }
        }
    }
}

// ---- batches ----

namespace {
// Workers that each run the same job (pulling bands from a shared counter) until it is done.
// Never destroyed: the threads wait for work until the process ends. Started when a batch first
// asks for them, so a run drawing on one core starts none.
class Pool {
  public:
    // Runs job on `helpers` workers and the caller, returning when all have finished.
    void Run(int helpers, const std::function<void()>& job) {
        while (static_cast<int>(threads_.size()) < helpers) threads_.emplace_back([this] { Loop(); });
        {
            std::lock_guard<std::mutex> lock(m_);
            job_ = &job;
            wanted_ = helpers;
            running_ = helpers;
            ++generation_;
        }
        cv_.notify_all();
        job();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return running_ == 0; });
        job_ = nullptr;
    }

  private:
    void Loop() {
        uint64_t seen = 0;
        while (true) {
            const std::function<void()>* job;
            {
                std::unique_lock<std::mutex> lock(m_);
                // seen keeps a worker from taking the same job twice; it and generation_ start at
                // 0, so a worker sleeps until the first Run.
                cv_.wait(lock, [&] { return generation_ != seen && wanted_ > 0; });
                seen = generation_;
                --wanted_;
                job = job_;
            }
            (*job)();
            std::lock_guard<std::mutex> lock(m_);
            if (--running_ == 0) done_.notify_one();
        }
    }
    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable cv_, done_;
    const std::function<void()>* job_ = nullptr;
    uint64_t generation_ = 0;
    int wanted_ = 0, running_ = 0;
};

int gThreads = 0;  // 0: not chosen yet

Pool& Workers() {
    static Pool* pool = new Pool();
    return *pool;
}

// The cores this process may run on (a pinned process gets fewer than the machine has).
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

Target Band(Target t, int y0, int y1) {
    t.y0 = std::max(t.y0, y0);
    t.y1 = std::min(t.y1, y1);
    return t;
}
}  // namespace

void Batch::SetThreads(int threads) {
    gThreads = std::clamp(threads, 1, 8);
}

int Batch::Threads() {
    if (gThreads == 0) gThreads = std::clamp(UsableCores(), 1, 8);
    return gThreads;
}

void Batch::AddTextured(const Target& dst, const Source& tex, SDL_FRect src, const Affine& m,
                        SDL_Color color) {
    if (!dst.pixels || !tex.pixels || color.a == 0) return;
    const Vec2 c[4] = {m.Apply({src.x, src.y}), m.Apply({src.x + src.w, src.y}),
                       m.Apply({src.x + src.w, src.y + src.h}), m.Apply({src.x, src.y + src.h})};
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Holds the pixel pointers, not copies, so target and texture must outlive the flush. Just the
    // rows are bounded, since bands split the target by rows.
    commands_.push_back({Command::Kind::Textured, dst, tex, true, src, m, color, 0, 0, 0, 0,
                         static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(y1))});
}

void Batch::AddFill(const Target& dst, SDL_FRect rect, SDL_Color color) {
    if (!dst.pixels || color.a == 0) return;
    commands_.push_back({Command::Kind::Fill,
                         dst,
                         {},
                         false,
                         rect,
                         {},
                         color,
                         0,
                         0,
                         0,
                         0,
                         static_cast<int>(std::floor(rect.y)) - 1,
                         static_cast<int>(std::ceil(rect.y + rect.h)) + 1});
}

void Batch::AddTriangles(const Target& dst, const Source* tex, const SDL_Vertex* v, int vertexCount,
                         const int* idx, int indexCount) {
    if (!dst.pixels || vertexCount <= 0 || indexCount <= 0) return;
    float y0 = v[0].position.y, y1 = v[0].position.y;
    for (int i = 0; i < vertexCount; ++i) {
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // The offsets are taken before the arrays grow, so the command comes first. Indices stay
    // relative to firstVertex: after a mesh of 4 vertices the next starts at 4, and its index 0 is
    // still stored as 0.
    commands_.push_back({Command::Kind::Triangles,
                         dst,
                         tex ? *tex : Source{},
                         tex != nullptr,
                         {},
                         {},
                         {},
                         vertices_.size(),
                         size_t(vertexCount),
                         indices_.size(),
                         size_t(indexCount),
                         static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(y1))});
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    indices_.insert(indices_.end(), idx, idx + indexCount);
}

void Batch::Run(int y0, int y1) const {
    for (const Command& c : commands_) {
        // A coarse test; Band then clips exactly. Each row is computed from its own y, so cutting
        // into bands changes no pixel.
        if (c.y1 < y0 || c.y0 >= y1) continue;
        const Target t = Band(c.dst, y0, y1);
        if (t.y0 >= t.y1) continue;
        switch (c.kind) {
            case Command::Kind::Textured:
                Textured(t, c.tex, c.rect, c.m, c.color);
                break;
            case Command::Kind::Fill:
                Fill(t, c.rect, c.color);
                break;
            case Command::Kind::Triangles:
                soft::Triangles(t, c.hasTex ? &c.tex : nullptr, vertices_.data() + c.firstVertex,
                                static_cast<int>(c.vertexCount), indices_.data() + c.firstIndex,
                                static_cast<int>(c.indexCount));
                break;
        }
    }
}

void Batch::Flush(Batch* keep) { Flush(keep, Rows{{0, TargetHeight()}}); }

void Batch::Flush(Batch* keep, const Rows& rows) {
    if (commands_.empty()) {
        // An empty frame must not leave older commands in keep.
        if (keep) keep->Clear();
        return;
    }
    // Bands small enough to share uneven work, pulled from a counter by every thread.
    constexpr int kBandRows = 32;
    const int height = commands_.front().dst.height;
    Rows bands;
    int total = 0;
    // Ranges must not overlap, or rows would be blended twice and perhaps by two threads at once.
    // 0 to 70 becomes bands 0-32, 32-64 and 64-70, enough rows for the pool.
    for (auto [from, to] : rows) {
        from = std::max(from, 0);
        to = std::min(to, height);
        for (int y = from; y < to; y += kBandRows) bands.emplace_back(y, std::min(to, y + kBandRows));
        total += std::max(0, to - from);
    }
    const int threads = Threads();
    if (threads <= 1 || total < 64) {
        for (const auto& [from, to] : bands) Run(from, to);
    } else {
        std::atomic<size_t> next{0};
        const std::function<void()> job = [&] {
            // fetch_add hands each band to one thread, and one that finishes early takes the next.
            for (size_t b = next.fetch_add(1); b < bands.size(); b = next.fetch_add(1))
                Run(bands[b].first, bands[b].second);
        };
        Workers().Run(threads - 1, job);
    }
    // keep receives what was drawn, and its old buffers come back to be cleared and reused.
    if (keep) {
        std::swap(commands_, keep->commands_);
        std::swap(vertices_, keep->vertices_);
        std::swap(indices_, keep->indices_);
    }
    Clear();
}

void Batch::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

namespace {
bool Same(const Target& a, const Target& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.stride == b.stride &&
           a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}
bool Same(const Source& a, const Source& b) {
    // Pixels are compared by address and serial, not by content, so new pixels at the same address
    // need a new serial.
    return a.pixels == b.pixels && a.serial == b.serial && a.width == b.width && a.height == b.height &&
           a.stride == b.stride;
}
bool Same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool Same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && Same(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}
}  // namespace

Batch::Rows Batch::ChangedRows(const Batch& o) const {
    const int height = TargetHeight();
    // Commands are matched by position, so a different count or an empty batch means the full
    // height.
    if (commands_.size() != o.commands_.size() || commands_.empty() || !Same(commands_[0].dst, o.commands_[0].dst))
        return {{0, height}};
    Rows rows;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command &a = commands_[i], &b = o.commands_[i];
        // Offsets are left out, as an earlier mesh that grew shifts them; the vertices and indices
        // themselves are compared.
        bool same = a.kind == b.kind && Same(a.dst, b.dst) && a.hasTex == b.hasTex && (!a.hasTex || Same(a.tex, b.tex)) &&
                    Same(a.rect, b.rect) && Same(a.m, b.m) && Same(a.color, b.color) &&
                    a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
        for (size_t v = 0; same && v < a.vertexCount; ++v)
            same = Same(vertices_[a.firstVertex + v], o.vertices_[b.firstVertex + v]);
        for (size_t k = 0; same && k < a.indexCount; ++k)
            same = indices_[a.firstIndex + k] == o.indices_[b.firstIndex + k];
        if (same) continue;
        // A row either side: bilinear sampling and edge coverage reach just past the bounds. Where
        // it was and where it is now both change.
        rows.emplace_back(std::clamp(a.y0 - 1, 0, height), std::clamp(a.y1 + 2, 0, height));
        rows.emplace_back(std::clamp(b.y0 - 1, 0, height), std::clamp(b.y1 + 2, 0, height));
    }
    // Sorted by start, one pass can merge. A texture moved from rows 10-20 to 30-40 gives 9-22 and
    // 29-42, seven rows apart, so the result is 9-42.
    std::sort(rows.begin(), rows.end());
    // Ranges a few rows apart are drawn as one: fewer passes over the draws.
    constexpr int kJoinGap = 16;
    Rows merged;
    for (const auto& r : rows) {
        // Clamping leaves an empty range for draws well above or below the target.
        if (r.first >= r.second) continue;
        if (!merged.empty() && r.first <= merged.back().second + kJoinGap)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    return merged;
}

bool Batch::SameAs(const Batch& o) const {
    // Meshes are compared as whole arrays, so offsets must match here, unlike in ChangedRows.
    if (commands_.size() != o.commands_.size() || vertices_.size() != o.vertices_.size() || indices_ != o.indices_)
        return false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command &a = commands_[i], &b = o.commands_[i];
        if (a.kind != b.kind || !Same(a.dst, b.dst) || a.hasTex != b.hasTex || (a.hasTex && !Same(a.tex, b.tex)) ||
            !Same(a.rect, b.rect) || !Same(a.m, b.m) || !Same(a.color, b.color) || a.firstVertex != b.firstVertex ||
            a.vertexCount != b.vertexCount || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
    }
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (!Same(vertices_[i], o.vertices_[i])) return false;
    return true;
}

}  // namespace engine::soft
