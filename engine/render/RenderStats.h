#pragma once
#include <cstdint>

namespace engine {

// Counters for tests and benchmarks: an unchanged frame should add no rasterisation.
struct RenderStats {
    static inline int64_t spriteRasterizations = 0;  // SVG art rasterised into a texture
    static inline int64_t textRasterizations = 0;    // strings rendered by the font engine
    static inline int64_t framesDrawn = 0;
    static inline int64_t itemsDrawn = 0;  // renderers and graphics drawn in the last frame
    static int64_t Rasterizations() { return spriteRasterizations + textRasterizations; }
};

}  // namespace engine
