/*
 * Turns textured quads, plain copies, fills and triangle lists into pixels by one of three routes:
 * batched for a surface in memory, recorded as commands, or sent straight to the SDL renderer. The
 * drawing functions test gSoft.pixels first and gRecording second, so one call site serves all
 * three. SetTarget picks the surface and resets the clip, and without a target draws return at
 * once. A recorded frame runs from BeginRecording through the draws to EndRecording, then to
 * Replay or Discard, with the same target kept throughout. All of it lives in shared variables
 * without locking, so calls must not overlap between threads.
 */
#include "engine/render/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Graphics.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/SoftRaster.h"

namespace engine::draw {
namespace {
SDL_Renderer* gTarget = nullptr;
// A negative width is the mark for no clip; a width of 0 is still a clip.
SDL_Rect gClip{0, 0, -1, -1};
soft::Target gSoft;  // pixels null: draw through the renderer
soft::Batch gBatch;
// Raised before use, so the first texture gets 1 and 0 is left for geometry without a texture.
// Comparing serials as well as pointers tells a new texture from a freed one whose address it
// happens to reuse.
uint64_t gNextSerial = 0;

// One renderer call of a recorded frame.
struct Command {
    // Fields a kind does not use keep their defaults, which lets operator== compare the whole
    // struct without looking at the kind.
    enum class Kind : uint8_t { Clear, Clip, Copy, Fill, Geometry };
    Kind kind = Kind::Clear;
    uint8_t flip = 0;
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    SDL_Rect rect{};   // Copy: source texels; Clip: the clip (w < 0: none)
    SDL_FRect dst{};   // Copy, Fill
    // Ranges in the owning Recording's arrays. The indices count from firstVertex, not from the
    // start of the vertex array.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;

    // Floats are compared exactly: a shift of a fraction of a pixel already makes the frame count
    // as changed.
    bool operator==(const Command& o) const {
        return kind == o.kind && flip == o.flip && color.r == o.color.r && color.g == o.color.g &&
               color.b == o.color.b && color.a == o.color.a && texture == o.texture && serial == o.serial &&
               rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h &&
               dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
               indexCount == o.indexCount;
    }
};

// One frame's commands with the vertices and indices they refer to. Clearing the vectors keeps
// their capacity, so steady frames record without new allocations.
struct Recording {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    // Commands and sizes are checked before the vertex walk, so the loop runs just for frames that
    // already agree in structure. SDL_Vertex is a C struct without operator==, hence the
    // comparison field by field.
    bool operator==(const Recording& o) const {
        if (commands != o.commands || indices != o.indices || vertices.size() != o.vertices.size()) return false;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const SDL_Vertex &a = vertices[i], &b = o.vertices[i];
            if (a.position.x != b.position.x || a.position.y != b.position.y || a.color.r != b.color.r ||
                a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a ||
                a.tex_coord.x != b.tex_coord.x || a.tex_coord.y != b.tex_coord.y)
                return false;
        }
        return true;
    }
};

// True between BeginRecording and EndRecording.
bool gRecording = false;
Recording gFrame;       // being recorded
Recording gShown;       // on screen
// Shared by the renderer and in-memory paths; while false, EndRecording reports a difference
// whatever was recorded.
bool gShownValid = false;
// The same for a window drawn in memory: the frame's draws wait in gBatch, the shown ones here.
soft::Batch gSoftShown;
// The in-memory path records no Clear command, so its background colours are kept and compared
// separately.
SDL_Color gSoftClear{}, gSoftShownClear{};

// 32-bit pixels with blue in the low byte: the in-memory rasteriser writes these directly. A
// window's own surface has no alpha (XRGB), which the rasteriser's colour never depends on.
bool DrawsInMemory(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888;
}

// Copies the caller's arrays, which may be temporaries, to the end of the frame's. Indices are
// stored as given: after one quad of 4 vertices and 6 indices, a second has firstVertex 4 and
// firstIndex 6 but still uses indices 0 to 3.
void RecordGeometry(SDL_Texture* texture, uint64_t serial, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    Command c;
    c.kind = Command::Kind::Geometry;
    c.texture = texture;
    c.serial = serial;
    c.firstVertex = static_cast<uint32_t>(gFrame.vertices.size());
    c.vertexCount = static_cast<uint32_t>(nv);
    c.firstIndex = static_cast<uint32_t>(gFrame.indices.size());
    c.indexCount = static_cast<uint32_t>(ni);
    gFrame.vertices.insert(gFrame.vertices.end(), v, v + nv);
    gFrame.indices.insert(gFrame.indices.end(), idx, idx + ni);
    gFrame.commands.push_back(c);
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Tests a pixel rectangle against the screen cut down by the clip. Merely touching an edge does
// not count: with a clip at x 20 and width 30 the range is 20 to 50, and a rectangle starting at
// 50 is rejected.
bool Visible(const SDL_FRect& b) {
    float x0 = 0, y0 = 0, x1 = static_cast<float>(Screen::width()), y1 = static_cast<float>(Screen::height());
    if (gClip.w >= 0) {
        x0 = std::max(x0, float(gClip.x));
        y0 = std::max(y0, float(gClip.y));
        x1 = std::min(x1, float(gClip.x + gClip.w));
        y1 = std::min(y1, float(gClip.y + gClip.h));
    }
    return b.w > 0 && b.h > 0 && b.x < x1 && b.x + b.w > x0 && b.y < y1 && b.y + b.h > y0;
}

// Gives a view of the pixels, not a copy. The texture must have a surface in memory, and the pitch
// in bytes becomes a stride in 4-byte pixels.
soft::Source SourceOf(const Texture& t) {
    return {static_cast<const uint32_t*>(t.soft->pixels), t.soft->w, t.soft->h, t.soft->pitch / 4, t.serial};
}

// Starts from the full surface, so removing a clip widens the area again. The far edges are
// clamped from the near ones up, which keeps the area from turning inside out: on a surface 100
// wide, a clip at x 120 gives 100 to 100, which is empty.
void ApplySoftClip() {
    if (!gSoft.pixels) return;
    gSoft.x0 = 0, gSoft.y0 = 0, gSoft.x1 = gSoft.width, gSoft.y1 = gSoft.height;
    if (gClip.w >= 0) {
        gSoft.x0 = std::clamp(gClip.x, 0, gSoft.width);
        gSoft.y0 = std::clamp(gClip.y, 0, gSoft.height);
        gSoft.x1 = std::clamp(gClip.x + gClip.w, gSoft.x0, gSoft.width);
        gSoft.y1 = std::clamp(gClip.y + gClip.h, gSoft.y0, gSoft.height);
    }
}
}  // namespace

SDL_Color ToSDL(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_Renderer* Target() {
    return gTarget;
}

// Pending in-memory draws are flushed first because they belong to the surface being left. When
// the given surface is missing or in another pixel format, gSoft stays empty and drawing goes
// through the renderer.
void SetTarget(SDL_Renderer* renderer, SDL_Surface* headless) {
    Flush();
    gTarget = renderer;
    gClip = {0, 0, -1, -1};
    gSoft = {};
    if (renderer && headless && DrawsInMemory(headless)) {
        SDL_RenderFlush(renderer);  // the clear and anything drawn before us land first
        gSoft.pixels = static_cast<uint32_t*>(headless->pixels);
        gSoft.width = headless->w;
        gSoft.height = headless->h;
        gSoft.stride = headless->pitch / 4;
        ApplySoftClip();
    }
}

void Flush() {
    // A recorded frame in memory is held until it is known to differ from the one shown.
    if (gRecording && gSoft.pixels) return;
    // After EndRecording the hold is over, so a batch that was neither replayed nor discarded
    // would be drawn by this call.
    gBatch.Flush();
}

// Asks for the output surface rather than gSoft, so textures can be made before any target is set.
bool Software() {
    SDL_Surface* s = Graphics::Get().surface();
    return s && DrawsInMemory(s);
}

// The serial and size are set on success alone; a failure returns an empty texture, which the draw
// functions skip.
Texture MakeTexture(SDL_Surface* surface) {
    Texture t;
    if (!surface) return t;
    if (Software()) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!copy) {
            Log::Error(std::string("Draw: cannot copy a picture: ") + SDL_GetError());
            return t;
        }
        // Works on the copy, so the caller's surface keeps its straight alpha.
        soft::Premultiply(copy);
        t.soft = copy;
    } else {
        SDL_Renderer* r = Graphics::Get().renderer();
        if (!r) return t;
        t.gpu = SDL_CreateTextureFromSurface(r, surface);
        if (!t.gpu) {
            Log::Error(std::string("Draw: cannot create a texture: ") + SDL_GetError());
            return t;
        }
        SDL_SetTextureBlendMode(t.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.gpu, SDL_ScaleModeLinear);
    }
    t.width = surface->w;
    t.height = surface->h;
    t.serial = ++gNextSerial;
    return t;
}

// The caller must not touch the surface afterwards, even when an empty texture comes back: the
// fallback through MakeTexture frees it as well.
Texture AdoptTexture(SDL_Surface* surface) {
    if (!surface) return {};
    if (!Software() || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        Texture t = MakeTexture(surface);
        SDL_FreeSurface(surface);
        return t;
    }
    // Changes the pixels in place, so the surface must come in with straight alpha; multiplying
    // twice would darken its translucent parts.
    soft::Premultiply(surface);
    Texture t;
    t.soft = surface;
    t.width = surface->w;
    t.height = surface->h;
    t.serial = ++gNextSerial;
    return t;
}

// Resetting the struct makes a second call harmless. A recorded frame holds the raw texture
// pointer, so a texture drawn into it must live until Replay or Discard.
void FreeTexture(Texture& t) {
    if (t.gpu) SDL_DestroyTexture(t.gpu);
    if (t.soft) SDL_FreeSurface(t.soft);
    t = {};
}

void SetClip(const SDL_Rect* clip) {
    const SDL_Rect next = clip ? *clip : SDL_Rect{0, 0, -1, -1};
    // An unchanged clip adds no command, so setting the same one again does not make a frame
    // differ from the last.
    if (next.x == gClip.x && next.y == gClip.y && next.w == gClip.w && next.h == gClip.h) return;
    gClip = next;
    if (gSoft.pixels) {
        ApplySoftClip();
    } else if (gRecording) {
        // Recorded in sequence with the draws, so Replay switches the clip at the same point
        // between them.
        Command c;
        c.kind = Command::Kind::Clip;
        c.rect = gClip;
        gFrame.commands.push_back(c);
    } else if (gTarget)
        SDL_RenderSetClipRect(gTarget, gClip.w >= 0 ? &gClip : nullptr);
}
// Points at the live clip, which the next SetClip overwrites. To restore a clip later, copy the
// rectangle, not the pointer.
const SDL_Rect* Clip() {
    return gClip.w >= 0 ? &gClip : nullptr;
}

// Takes all four corners because under a rotation any of them can be the outermost: a 10 by 10
// square turned by 45 degrees has bounds about 14.1 wide.
SDL_FRect Bounds(const Affine& m, Rect r) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                       m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Quad(const Texture& texture, SDL_FRect src, const Affine& m, Rect dst, Color color) {
    if (!gTarget || !texture || dst.width <= 0 || dst.height <= 0 || src.w <= 0 || src.h <= 0) return;
    const SDL_Color k = ToSDL(color);
    if (k.a == 0) return;
    if (m.AxisAligned()) {
        // The local top-left corner (y up) meets the texture's first row.
        const Vec2 tl = m.Apply({dst.x, dst.y + dst.height});
        const Vec2 br = m.Apply({dst.x + dst.width, dst.y});
        // A mirroring map swaps the corners, so the rectangle is built from minimum and absolute
        // size; the mirroring itself goes to CopyPixels as flip flags.
        SDL_FRect r{std::min(tl.x, br.x), std::min(tl.y, br.y), std::fabs(br.x - tl.x),
                    std::fabs(br.y - tl.y)};
        // For example, 32 texels landing on 31.7 pixels at x 10.4 become exactly 32 pixels at x
        // 10, which avoids resampling.
        if (std::fabs(r.w - src.w) < 0.5f && std::fabs(r.h - src.h) < 0.5f) {
            // 1:1 — land on whole pixels so art and glyphs stay crisp.
            r = {std::round(r.x), std::round(r.y), std::round(src.w), std::round(src.h)};
        }
        // At least one texel is kept: a source 0.3 wide would round to 0 and CopyPixels would drop
        // it.
        const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                         std::max(1, static_cast<int>(std::lround(src.w))),
                         std::max(1, static_cast<int>(std::lround(src.h)))};
        CopyPixels(texture, s, r, color,
                   (br.x < tl.x ? SDL_FLIP_HORIZONTAL : 0) | (br.y < tl.y ? SDL_FLIP_VERTICAL : 0));
        return;
    }
    // The axis-aligned branch leaves this test to CopyPixels, which sees the snapped rectangle.
    if (!Visible(Bounds(m, dst))) return;
    if (gSoft.pixels && texture.soft) {
        // Texel (u, v) -> local: v runs down the texture while local y runs up.
        const float kx = dst.width / src.w, ky = dst.height / src.h;
        // With src x 8 and width 16 on a dst at 0 with width 32, kx is 2, so texel 8 maps to 0 and
        // texel 24 to 32. The negative ky puts the first row at the top of dst.
        const Affine texToLocal{kx, 0, 0, -ky, dst.x - src.x * kx, dst.y + dst.height + src.y * ky};
        gBatch.AddTextured(gSoft, SourceOf(texture), src, m * texToLocal, k);
        return;
    }
    // SDL_RenderGeometry wants texture coordinates from 0 to 1, so texels are divided by the full
    // texture size: 8 of 64 gives 0.125.
    const float u0 = src.x / float(texture.width), v0 = src.y / float(texture.height);
    const float u1 = (src.x + src.w) / float(texture.width), v1 = (src.y + src.h) / float(texture.height);
    auto vert = [&](float x, float y, float u, float v) {
        const Vec2 p = m.Apply({x, y});
        return SDL_Vertex{{p.x, p.y}, k, {u, v}};
    };
    // Corners go round from the local top left, the top pair taking v0 because local y runs up.
    // The two triangles share the diagonal from 0 to 2.
    const SDL_Vertex v[4] = {vert(dst.x, dst.y + dst.height, u0, v0),
                             vert(dst.x + dst.width, dst.y + dst.height, u1, v0),
                             vert(dst.x + dst.width, dst.y, u1, v1), vert(dst.x, dst.y, u0, v1)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (gRecording) {
        RecordGeometry(texture.gpu, texture.serial, v, 4, idx, 6);
        return;
    }
    SDL_RenderGeometry(gTarget, texture.gpu, v, 4, idx, 6);
}

void CopyPixels(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color color, int flip) {
    if (!gTarget || !texture || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    const SDL_Color k = ToSDL(color);
    if (k.a == 0 || !Visible(dst)) return;
    if (gSoft.pixels && texture.soft) {
        const float kx = dst.w / float(src.w), ky = dst.h / float(src.h);
        const bool fh = flip & SDL_FLIP_HORIZONTAL, fv = flip & SDL_FLIP_VERTICAL;
        // A flip negates the scale and starts from the far edge. For 16 texels from 0 on a dst at
        // x 100 and width 32, a flipped texel 0 lands on 132 and texel 16 on 100.
        const Affine texToPixel{fh ? -kx : kx,
                                0,
                                0,
                                fv ? -ky : ky,
                                fh ? dst.x + dst.w + src.x * kx : dst.x - src.x * kx,
                                fv ? dst.y + dst.h + src.y * ky : dst.y - src.y * ky};
        gBatch.AddTextured(gSoft, SourceOf(texture), {float(src.x), float(src.y), float(src.w), float(src.h)},
                           texToPixel, k);
        return;
    }
    // A texture made for the in-memory path has nothing the renderer could draw.
    if (!texture.gpu) return;
    if (gRecording) {
        Command c;
        c.kind = Command::Kind::Copy;
        c.flip = static_cast<uint8_t>(flip);
        c.color = k;
        c.texture = texture.gpu;
        c.serial = texture.serial;
        c.rect = src;
        c.dst = dst;
        gFrame.commands.push_back(c);
        return;
    }
    // Tint and alpha are state kept on the SDL texture, so they are set before each copy;
    // otherwise the last draw's colour would carry over.
    SDL_SetTextureColorMod(texture.gpu, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(texture.gpu, k.a);
    if (flip)
        SDL_RenderCopyExF(gTarget, texture.gpu, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(gTarget, texture.gpu, &src, &dst);
}

void SolidQuad(const Affine& m, Rect dst, Color color) {
    if (!gTarget || dst.width <= 0 || dst.height <= 0) return;
    const SDL_Color k = ToSDL(color);
    if (k.a == 0) return;
    const SDL_FRect b = Bounds(m, dst);
    if (!Visible(b)) return;
    // Under an axis-aligned map the bounds are the shape itself, so a plain fill covers it
    // exactly. Other maps go on as two triangles through Triangles, which picks the route again.
    if (m.AxisAligned()) {
        if (gSoft.pixels) {
            gBatch.AddFill(gSoft, b, k);
            return;
        }
        if (gRecording) {
            Command c;
            c.kind = Command::Kind::Fill;
            c.color = k;
            c.dst = b;
            gFrame.commands.push_back(c);
            return;
        }
        SDL_SetRenderDrawColor(gTarget, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(gTarget, &b);
        return;
    }
    auto vert = [&](float x, float y) {
        const Vec2 p = m.Apply({x, y});
        return SDL_Vertex{{p.x, p.y}, k, {0, 0}};
    };
    const std::vector<SDL_Vertex> v{vert(dst.x, dst.y), vert(dst.x + dst.width, dst.y),
                                    vert(dst.x + dst.width, dst.y + dst.height),
                                    vert(dst.x, dst.y + dst.height)};
    Triangles(nullptr, v, {0, 1, 2, 0, 2, 3});
}

// Does no culling and no alpha test, so callers with many hidden triangles should drop them
// beforehand.
void Triangles(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
               const std::vector<int>& indices) {
    if (!gTarget || vertices.empty() || indices.empty()) return;
    if (gSoft.pixels) {
        soft::Source src;
        if (texture && texture->soft) src = SourceOf(*texture);
        gBatch.AddTriangles(gSoft, src.pixels ? &src : nullptr, vertices.data(),
                            static_cast<int>(vertices.size()), indices.data(),
                            static_cast<int>(indices.size()));
        return;
    }
    if (gRecording) {
        RecordGeometry(texture ? texture->gpu : nullptr, texture ? texture->serial : 0, vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
        return;
    }
    SDL_RenderGeometry(gTarget, texture ? texture->gpu : nullptr, vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
}

// Empties both stores, so leftovers of an abandoned frame cannot leak into the new one. The clear
// alpha is forced to 255, since the background is opaque and a different alpha should not count as
// a change.
void BeginRecording(Color clear) {
    gFrame.Clear();
    gBatch.Clear();
    gRecording = true;
    gSoftClear = ToSDL(clear);
    gSoftClear.a = 255;
    Command c;
    c.kind = Command::Kind::Clear;
    c.color = ToSDL(clear);
    c.color.a = 255;
    gFrame.commands.push_back(c);
}

// Draws nothing itself: the caller uses the answer to choose between Replay and Discard.
bool EndRecording() {
    gRecording = false;
    if (gSoft.pixels) {
        const SDL_Color& a = gSoftClear;
        const SDL_Color& b = gSoftShownClear;
        const bool sameClear = a.r == b.r && a.g == b.g && a.b == b.b;
        return !gShownValid || !sameClear || !gBatch.SameAs(gSoftShown);
    }
    return !gShownValid || !(gFrame == gShown);
}

void Replay(bool whole, std::vector<std::pair<int, int>>* drawn) {
    if (drawn) drawn->clear();
    if (gSoft.pixels) {
        // A copy with its bounds opened to the full surface, because gSoft may still carry the
        // last clip of the frame.
        soft::Target rows = gSoft;
        rows.x0 = 0, rows.y0 = 0, rows.x1 = rows.width, rows.y1 = rows.height;
        const SDL_Color& a = gSoftClear;
        const SDL_Color& b = gSoftShownClear;
        // Only the rows whose draws changed are drawn again: the rest of the pixels are the same.
        soft::Batch::Rows changed{{0, rows.height}};
        // Comparing rows makes sense just when the old pixels are still valid: same background,
        // same height and a known shown frame. Otherwise the single range from 0 to the height
        // stands.
        if (!whole && gShownValid && a.r == b.r && a.g == b.g && a.b == b.b && gBatch.TargetHeight() == rows.height)
            changed = gBatch.ChangedRows(gSoftShown);
        for (const auto& [from, to] : changed) {
            // The row bounds confine the clear to the changed band, leaving the pixels outside it
            // as they were.
            rows.y0 = from, rows.y1 = to;
            soft::Fill(rows, {0, 0, float(rows.width), float(rows.height)}, gSoftClear);
        }
        // Comes after ChangedRows, which needs gSoftShown to still describe the old frame.
        gBatch.Flush(&gSoftShown, changed);
        gSoftShownClear = gSoftClear;
        gShownValid = true;
        // A single range over the full height is reported as an empty list. At height 600, {0,
        // 600} leaves it empty, while {0, 40} and {300, 360} are passed on.
        if (drawn && !(changed.size() == 1 && changed[0].first == 0 && changed[0].second == gSoft.height))
            *drawn = changed;
        return;
    }
    SDL_Renderer* r = gTarget;
    if (!r) return;
    // The renderer keeps its clip between frames, and draws recorded before the first Clip command
    // must run without one.
    SDL_RenderSetClipRect(r, nullptr);
    for (const Command& c : gFrame.commands) {
        switch (c.kind) {
            case Command::Kind::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
                SDL_RenderClear(r);
                break;
            case Command::Kind::Clip:
                SDL_RenderSetClipRect(r, c.rect.w >= 0 ? &c.rect : nullptr);
                break;
            case Command::Kind::Copy:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                if (c.flip)
                    SDL_RenderCopyExF(r, c.texture, &c.rect, &c.dst, 0, nullptr,
                                      static_cast<SDL_RendererFlip>(c.flip));
                else
                    SDL_RenderCopyF(r, c.texture, &c.rect, &c.dst);
                break;
            case Command::Kind::Fill:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case Command::Kind::Geometry:
                SDL_RenderGeometry(r, c.texture, gFrame.vertices.data() + c.firstVertex,
                                   static_cast<int>(c.vertexCount), gFrame.indices.data() + c.firstIndex,
                                   static_cast<int>(c.indexCount));
                break;
        }
    }
    // Swapping hands over the frame without copying and leaves the old buffers for the next
    // recording to reuse. gFrame now holds the previous frame, so a further Replay needs a new
    // recording first.
    std::swap(gShown, gFrame);
    gShownValid = true;
}

// The shown frame is left alone, so the next recording is still compared with what is on screen.
void Discard() {
    gFrame.Clear();
    gBatch.Clear();
}

// Clearing the flag is what forces the next draw; emptying the lists also drops their pointers to
// textures that may be freed.
void ForgetShown() {
    gShownValid = false;
    gShown.Clear();
    gSoftShown.Clear();
}

}  // namespace engine::draw
