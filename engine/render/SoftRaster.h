#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Affine.h"

// Drawing straight into an ARGB8888 surface: the headless output. SDL's own software renderer
// blends modulated, scaled or rotated pictures several times slower than this; here textures are
// kept premultiplied and every picture is one affine span loop with bilinear sampling.
namespace engine::soft {

struct Target {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;  // stride in pixels
    // The clip: pixels x0 <= x < x1, y0 <= y < y1.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Source {
    const uint32_t* pixels = nullptr;  // premultiplied ARGB8888
    int width = 0, height = 0, stride = 0;
    uint64_t serial = 0;  // the texture's, so a comparison never mistakes a reused address
};

// Converts a straight-alpha ARGB8888 surface in place to premultiplied alpha.
void Premultiply(SDL_Surface* surface);

// Draws the texels of `src` (texel coordinates) mapped to pixels by texToPixel, tinted by `color`
// (straight alpha). Pixels whose centre maps inside the rectangle are drawn; a map that is an exact
// whole-pixel translation copies texels one to one, anything else samples bilinearly.
void Textured(const Target& dst, const Source& tex, SDL_FRect src, const Affine& texToPixel, SDL_Color color);
// An axis-aligned rectangle of plain colour; edges are rounded to whole pixels.
void Fill(const Target& dst, SDL_FRect rect, SDL_Color color);
// Triangles with per-vertex colour (straight alpha), textured when `tex` is set (uv normalised).
// Shared edges are drawn once (top-left rule), so a translucent mesh shows no seams.
void Triangles(const Target& dst, const Source* tex, const SDL_Vertex* vertices, int vertexCount,
               const int* indices, int indexCount);

// Draws recorded during a frame, replayed at Flush over horizontal bands of the target on several
// threads. Each pixel is computed the same whatever the banding, so output doesn't depend on the
// thread count. Sources must stay alive until Flush.
class Batch {
  public:
    void AddTextured(const Target& dst, const Source& tex, SDL_FRect src, const Affine& texToPixel,
                     SDL_Color color);
    void AddFill(const Target& dst, SDL_FRect rect, SDL_Color color);
    void AddTriangles(const Target& dst, const Source* tex, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    // Draws everything recorded and empties the batch; with `keep`, what was drawn moves there
    // (for a later SameAs) instead of being thrown away.
    void Flush(Batch* keep = nullptr);
    // Row ranges [first, second) of the target, top to bottom.
    using Rows = std::vector<std::pair<int, int>>;
    // The same for the given rows only: every other row keeps the pixels it has.
    void Flush(Batch* keep, const Rows& rows);
    // Throws away what was recorded, drawing nothing.
    void Clear();
    bool empty() const { return commands_.empty(); }
    // Whether both hold the same draws of the same textures into the same target: replaying either
    // gives the same pixels. Compares addresses and serials, never reads a texture.
    bool SameAs(const Batch& other) const;
    // The rows outside which replaying this batch gives the same pixels as replaying `shown` (both
    // into the same target): those of the draws that differ, nearby ranges merged, or every row
    // when the two do not line up draw for draw. Empty when nothing differs.
    Rows ChangedRows(const Batch& shown) const;
    // The height of the target drawn into (0 when nothing is recorded).
    int TargetHeight() const { return commands_.empty() ? 0 : commands_.front().dst.height; }

    // Threads used by Flush (1: the caller alone). Defaults to the machine's cores, at most 8.
    static void SetThreads(int threads);
    static int Threads();

  private:
    struct Command {
        enum class Kind { Textured, Fill, Triangles } kind;
        Target dst;
        Source tex;
        bool hasTex;
        SDL_FRect rect;
        Affine m;
        SDL_Color color;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        int y0, y1;  // rows touched
    };
    void Run(int y0, int y1) const;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::soft
