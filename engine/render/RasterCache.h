#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Rasterised SVG pixels on disk, keyed by the SVG's content and the pixel size, so a start-up
// after the first reads pixels instead of rasterising. Files live in
// $XDG_CACHE_HOME/zentrix-crumbix/rasters (else ~/.cache/...). A missing, damaged or stale entry
// answers nothing and is written afresh by the caller; writes go through a temporary file and a
// rename, so a crash never leaves half an entry under the real name. Safe from any thread.
class RasterCache {
  public:
    // The folder; empty when there is no usable home (the cache is then off).
    static std::filesystem::path Folder();
    // Overrides the folder (tests); an empty path goes back to the default.
    static void SetFolder(const std::filesystem::path& folder);
    // Off in tests and benchmarks that must rasterise.
    static void SetEnabled(bool enabled);

    // ARGB8888 pixels of `svg` at w x h, or null.
    static SDL_Surface* Load(std::string_view svg, int w, int h);
    // Stores an ARGB8888 surface of `svg` at its size; false (logged once) when it cannot.
    static bool Store(std::string_view svg, const SDL_Surface* pixels);

    // The 64-bit content hash used in the key (FNV-1a).
    static uint64_t ContentHash(std::string_view bytes);
};

}  // namespace engine
