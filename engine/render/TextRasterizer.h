#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// How a string is rasterised, in output pixels. Colour is not part of it: rasters are white and
// tinted when drawn, so recolouring a label costs nothing.
struct TextStyle {
    std::string font;  // resource name of a .ttf; empty: the default font
    int pixelSize = 16;
    bool bold = false;
    bool italic = false;
    int outline = 0;    // pixels; 0: none
    int wrapWidth = 0;  // pixels; 0: only explicit line breaks
    int hAlign = 0;     // lines of a wrapped block: 0 left, 1 centre, 2 right
    bool rightToLeft = false;
    std::string script;  // ISO 15924 code for shaping ("Latn", "Arab", "Hebr"); empty: Latin
};

struct TextRaster {
    Texture fill;  // the glyphs, white
    int width = 0, height = 0;
    Texture outline;  // the glyphs grown by `outline` pixels, white; drawn below
    int outlineWidth = 0, outlineHeight = 0;
    int pixelSize = 0;  // the size it was made at (differs from the request when approximate)
};

// Rasterised strings cached by font, pixel size, text, wrap width and style, so an unchanged label
// costs no rasterisation. Fonts are opened once per file and size. Main thread only.
class TextRasterizer {
  public:
    // The raster of a non-empty string, or null (empty text, or a font that cannot be used: logged
    // once). With `approximate`, a cached raster of the same string at another size will do.
    static const TextRaster* Get(const TextStyle& style, const std::string& text, bool approximate = false);
    // Size in pixels of the string laid out without wrapping (widest line, lines x line height).
    static std::optional<Vec2> Measure(const TextStyle& style, const std::string& text);
    static int LineHeight(const TextStyle& style);

    // The font used when a style names none.
    static void SetDefaultFont(std::string name);
    static const std::string& DefaultFont();

    static void TrimCache(int64_t frame, int64_t maxIdleFrames);
    static void ReleaseTextures();
    static size_t CachedCount();
};

}  // namespace engine
