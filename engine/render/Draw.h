#pragma once
#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Affine.h"
#include "engine/render/Texture.h"

namespace engine::draw {

SDL_Color ToSDL(Color c);

// The renderer drawn to this frame, and the clip rectangle in pixels (w < 0: none). With a headless
// surface, drawing writes into it directly (after flushing what the renderer had queued).
SDL_Renderer* Target();
void SetTarget(SDL_Renderer* renderer, SDL_Surface* headlessSurface = nullptr);
// Draws what the in-memory path has recorded (the render system calls it at the end of a frame).
void Flush();
// Whether textures are made for the in-memory path (true while the output is a surface in memory:
// headless, or a window drawn without a GPU renderer).
bool Software();
// A texture from a straight-alpha surface (copied); empty and logged on failure.
Texture MakeTexture(SDL_Surface* surface);
// The same, taking the surface over: in memory, an ARGB8888 surface becomes the texture itself
// (premultiplied in place) instead of being copied, so a raster is held once. The surface is
// freed or kept by the texture either way.
Texture AdoptTexture(SDL_Surface* surface);
void FreeTexture(Texture& texture);
void SetClip(const SDL_Rect* clip);
const SDL_Rect* Clip();

// Draws the texels `src` of a texture onto the local rectangle `dst`, mapped to pixels by `m`.
// Axis-aligned maps become plain copies (snapped to whole pixels when drawn 1:1), others two
// textured triangles. Nothing is drawn when the result is empty or off the target.
void Quad(const Texture& texture, SDL_FRect src, const Affine& m, Rect dst, Color color);
// A plain copy in pixel space (no culling beyond the target): dst in pixels, flip as SDL_RendererFlip.
void CopyPixels(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color color, int flip = 0);
void SolidQuad(const Affine& m, Rect dst, Color color);
// Triangles in pixel space; `texture` may be null for plain colour.
void Triangles(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
               const std::vector<int>& indices);

// In a window a frame is recorded first and drawn only when it differs from the one on screen, so
// a frame in which nothing changed costs the walk of the scene, not the renderer's fill. A window
// drawn in memory records its draws the same way. Headless drawing is never recorded.
// Starts recording a frame that begins by clearing to `clear`.
void BeginRecording(Color clear);
// Stops recording; true when the frame differs from the one last replayed.
bool EndRecording();
// Draws the recorded frame (clear included) and remembers it as the one on screen. In memory, and
// unless `whole`, only the rows that differ from the frame on screen are drawn again; `drawn`
// (when given) gets the row ranges drawn, or stays empty when the whole output was.
void Replay(bool whole = true, std::vector<std::pair<int, int>>* drawn = nullptr);
// Throws away a recorded frame that is not going to be drawn.
void Discard();
// Forgets the frame on screen: the next recorded frame is drawn whatever it holds.
void ForgetShown();

// Pixel bounds of a local rectangle under a map.
SDL_FRect Bounds(const Affine& m, Rect r);

}  // namespace engine::draw
