/*
 * Draws a sprite, or a plain coloured shape when there is none, into its object's rect, whole or
 * partly filled. Render drops the invisible cases, then sends sliced sprites with a border to
 * RenderSliced and the rest to RenderSimple, which makes radial fills with RadialPolygon and
 * DrawFan. Both paths first work out the pixel size to show and acquire a texture for it,
 * reporting that size to raster_. Local y points up while texture rows run down, so vertical
 * coordinates are flipped along the way.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Draw.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kTwoPi = 2 * kPi;

// fmod keeps the sign of its input, so a negative angle needs a full turn added: -pi/2 becomes
// 3pi/2.
float Wrap(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// The sector of rect r swept from the origin edge: a fan around the centre, in local space.
std::vector<Vec2> RadialPolygon(Rect r, float amount, int origin, bool clockwise) {
    const Vec2 c = r.Center();
    const float hw = r.width / 2, hh = r.height / 2;
    // Start angles for origins 0 to 3: bottom, right, top, left. Other values are clamped to this
    // range.
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float a0 = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * kTwoPi;
    auto edge = [&](float a) {
        const float cs = std::cos(a), sn = std::sin(a);
        // Distance from the centre to the nearer side along the angle: in a 100 by 50 rect it is
        // 50 at angle 0 and 25 at pi/2. The huge value stands in where the ray runs parallel to a
        // side, avoiding a division by almost zero.
        const float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f,
                                 std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        return c + Vec2{cs, sn} * t;
    };
    struct Corner {
        float offset;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (Vec2 k : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        const float a = std::atan2(k.y, k.x);
        // Measured in the direction of the sweep, so one ascending sort serves both. In a square
        // filled to 0.5 counter-clockwise from the bottom, the right-hand corners lie at 45 and
        // 135 degrees, inside the 180 degree sweep; the left-hand ones lie beyond it.
        const float off = clockwise ? Wrap(a0 - a) : Wrap(a - a0);
        if (off > 1e-5f && off < sweep) corners.push_back({off, c + k});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& x, const Corner& y) { return x.offset < y.offset; });
    // The centre must come first, because DrawFan joins the other points to it.
    std::vector<Vec2> poly{c, edge(a0)};
    for (const Corner& k : corners) poly.push_back(k.p);
    poly.push_back(edge(clockwise ? a0 - sweep : a0 + sweep));
    return poly;
}

void DrawFan(const Texture* tex, const std::vector<Vec2>& poly, Rect r, const Affine& m, Color color) {
    const SDL_Color k = draw::ToSDL(color);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Vec2& p : poly) {
        const Vec2 q = m.Apply(p);
        // Texture coordinates come from the point before the transform, so the picture stays in
        // place while the fan uncovers it.
        v.push_back({{q.x, q.y}, k, {(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}});
    }
    // Each triangle joins the centre to two neighbouring points: centre, start, two corners and
    // end make three triangles.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    draw::Triangles(tex, v, idx);
}
}  // namespace

LayoutSizes Image::GetLayoutSizes(int axis) const {
    if (!sprite) return {};
    const Vec2 s = sprite.size();
    return {0, axis == 0 ? s.x : s.y, -1};
}

void Image::SetNativeSize() {
    if (auto* rt = rectTransform(); rt && sprite) rt->SetSize(sprite.size());
}

void Image::Render(const UIRenderArgs& args) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = FinalColor(args.alpha);
    if (c.a <= 0) return;
    Rect r = rt->rect();
    // Later steps divide by the width and height.
    if (r.width <= 0 || r.height <= 0) return;
    const float amount = fillMethod == FillMethod::None ? 1.0f : Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (type == Type::Sliced && sprite && !sprite.border().IsZero()) {
        // A sliced fill shortens the rect instead of cropping the picture, so the borders at both
        // ends stay visible. With origin 1 the far edge stays put: a 200 wide rect at 0.25 moves
        // by 150 and becomes 50 wide.
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) r.x += r.width * (1 - amount);
            r.width *= amount;
        } else if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1) r.y += r.height * (1 - amount);
            r.height *= amount;
        }
        RenderSliced(args, r, c);
        return;
    }
    RenderSimple(args, r, c);
}

void Image::RenderSimple(const UIRenderArgs& args, Rect r, Color c) {
    const Affine& m = args.localToPixel;
    if (preserveAspect && sprite) {
        const Vec2 s = sprite.size();
        // The smaller ratio fits both ways: a 100 by 50 sprite in a 200 by 200 rect gets k = 2 and
        // becomes 200 by 100, with 50 units free above and below.
        const float k = std::min(r.width / s.x, r.height / s.y);
        const Vec2 fit{s.x * k, s.y * k};
        r = {r.x + (r.width - fit.x) / 2, r.y + (r.height - fit.y) / 2, fit.x, fit.y};
    }
    const float amount = fillMethod == FillMethod::None ? 1.0f : Mathf::Clamp01(fillAmount);
    Texture tex;
    if (sprite) {
        // Taken from the whole rect before any fill, so a moving fillAmount doesn't change the
        // requested size.
        const int pw = std::max(1, static_cast<int>(std::lround(r.width * m.ScaleX())));
        const int ph = std::max(1, static_cast<int>(std::lround(r.height * m.ScaleY())));
        tex = sprite.Acquire(pw, ph, raster_.Changed(pw, ph));
        if (!tex) return;
    }
    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        DrawFan(tex ? &tex : nullptr, RadialPolygon(r, amount, fillOrigin, fillClockwise), r, m, c);
        return;
    }
    // Linear fills crop the picture: the shown part of the rect takes the same part of the texture.
    Rect dst = r;
    SDL_FRect src{0, 0, float(tex.width), float(tex.height)};
    if (fillMethod == FillMethod::Horizontal && amount < 1) {
        dst.width *= amount;
        src.w *= amount;
        // Filling from the right moves both rects: at 0.25 of a 200 wide rect, the drawn part
        // starts 150 in and the source three quarters across.
        if (fillOrigin == 1) {
            dst.x = r.x + r.width - dst.width;
            src.x = tex.width - src.w;
        }
    } else if (fillMethod == FillMethod::Vertical && amount < 1) {
        // Row 0 is the top of the picture, so a fill from the top keeps src.y and moves dst, while
        // one from the bottom keeps dst and takes the last rows.
        dst.height *= amount;
        src.h *= amount;
        if (fillOrigin == 1)
            dst.y = r.y + r.height - dst.height;
        else
            src.y = tex.height - src.h;
    }
    if (!tex)
        draw::SolidQuad(m, dst, c);
    else
        draw::Quad(tex, src, m, dst, c);
}

void Image::RenderSliced(const UIRenderArgs& args, Rect r, Color c) {
    const Affine& m = args.localToPixel;
    const Vec2 size = sprite.size();
    const SpriteBorder b = sprite.border();
    // Rasterised at the density the corners are shown at, so they draw 1:1.
    const float density = std::max(m.ScaleX(), m.ScaleY()) * borderScale;
    const int tw = std::max(1, static_cast<int>(std::lround(size.x * density)));
    const int th = std::max(1, static_cast<int>(std::lround(size.y * density)));
    const Texture tex = sprite.Acquire(tw, th, raster_.Changed(tw, th));
    if (!tex) return;
    // Measured from the texture received, so the border cuts match its actual size.
    const float sx = tex.width / size.x, sy = tex.height / size.y;  // texels per sprite unit
    // Borders in local units, shrunk together when the rect is smaller than they are.
    float l = b.left * borderScale, rr = b.right * borderScale, bt = b.bottom * borderScale,
          tp = b.top * borderScale;
    // One factor for both axes keeps the corners in proportion: borders of 30 and 30 in a 40 wide
    // rect give k = 2/3, so each becomes 20 and the middle column is empty. An axis without
    // borders doesn't limit it.
    const float k =
        std::min({1.0f, l + rr > 0 ? r.width / (l + rr) : 1.0f, bt + tp > 0 ? r.height / (bt + tp) : 1.0f});
    l *= k, rr *= k, bt *= k, tp *= k;
    // Four cut lines make three columns or rows; piece i runs from entry i to i + 1 in both the
    // local and the texture arrays.
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + bt, r.y + r.height - tp, r.y + r.height};
    const float us[4] = {0, b.left * sx, tex.width - b.right * sx, float(tex.width)};
    const float rows[4] = {float(tex.height), tex.height - b.bottom * sy, b.top * sy,
                           0};  // texture rows at ys
    if (m.AxisAligned()) {
        // Whole-pixel edges shared by neighbouring pieces: no seams, crisp corners.
        float px[4], py[4];
        for (int i = 0; i < 4; ++i) {
            px[i] = std::round(m.a * xs[i] + m.tx);
            py[i] = std::round(m.d * ys[i] + m.ty);
        }
        // Pixel y normally falls as local y rises, so py[3] above py[0] means a vertical mirror.
        // The sizes below are made positive, which would lose the mirroring without these flags.
        const int flip = (px[3] < px[0] ? SDL_FLIP_HORIZONTAL : 0) | (py[3] > py[0] ? SDL_FLIP_VERTICAL : 0);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const SDL_FRect dst{std::min(px[i], px[i + 1]), std::min(py[j], py[j + 1]),
                                    std::fabs(px[i + 1] - px[i]), std::fabs(py[j + 1] - py[j])};
                // rows falls as j grows, so entry j + 1 is the piece's top row and the height is
                // positive.
                const SDL_Rect src{static_cast<int>(std::lround(us[i])),
                                   static_cast<int>(std::lround(rows[j + 1])),
                                   static_cast<int>(std::lround(us[i + 1] - us[i])),
                                   static_cast<int>(std::lround(rows[j] - rows[j + 1]))};
                draw::CopyPixels(tex, src, dst, c, flip);
            }
        }
        return;
    }
    // Turned pieces have no whole-pixel edges to snap to, so they go through the full matrix with
    // unrounded coordinates.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const SDL_FRect src{us[i], rows[j + 1], us[i + 1] - us[i], rows[j] - rows[j + 1]};
            draw::Quad(tex, src, m, dst, c);
        }
    }
}

}  // namespace engine
