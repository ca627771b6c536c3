#pragma once
#include <cstdint>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// A picture ready to draw: a renderer texture in a window, or premultiplied pixels in memory when
// drawing goes straight into the headless surface.
struct Texture {
    SDL_Texture* gpu = nullptr;
    SDL_Surface* soft = nullptr;
    int width = 0, height = 0;
    uint64_t serial = 0;  // unique per texture made, so a recorded frame never mistakes a reused address
    explicit operator bool() const { return gpu != nullptr || soft != nullptr; }
};

}  // namespace engine
