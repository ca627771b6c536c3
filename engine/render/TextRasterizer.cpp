/*
 * Renders strings to white fill and outline textures through SDL_ttf and caches them for the whole
 * process. Get searches the cache first; on a miss it opens the font, sets its state with Apply,
 * renders a surface and turns that into a texture. Fonts are shared between styles, so Apply has
 * to run before text is rendered or measured. Entries carry the frame of their last use, which
 * TrimCache compares with the current one to free idle textures.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/platform/Graphics.h"
#include "engine/core/Log.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderStats.h"
#include "engine/services/Resources.h"

namespace engine {
namespace {
constexpr int kMinPixels = 1, kMaxPixels = 512;

struct FontFile {
    std::vector<uint8_t> bytes;  // TTF_OpenFontRW reads from here for the life of every size
    std::map<int, TTF_Font*> sizes;
};

struct Entry {
    int pixelSize, wrapWidth, outline;
    TextRaster raster;
    int64_t lastUsed;
};

// Never destroyed: fonts and textures stay reachable until the process ends.
struct State {
    std::unordered_map<std::string, std::unique_ptr<FontFile>> fonts;  // null: failed to load
    // Keyed by everything but size and wrap width, so a raster at another size can stand in.
    std::unordered_map<std::string, std::list<Entry>> rasters;
    std::string defaultFont = "fonts/OpenSans-Regular.ttf";
    bool ttfFailed = false;
};
State& S() {
    static auto* s = new State();
    return *s;
}

int ClampSize(int px) {
    return std::clamp(px, kMinPixels, kMaxPixels);
}

// Looks up the file by name, then the clamped size within it, loading each on first use. A file
// that cannot be loaded is stored as a null entry, so later calls return null at once without
// reading or logging again. A failed TTF_Init likewise ends all later attempts.
TTF_Font* OpenFont(const TextStyle& style) {
    State& s = S();
    if (s.ttfFailed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        s.ttfFailed = true;
        Log::Error(std::string("Text: cannot start the font engine: ") + TTF_GetError());
        return nullptr;
    }
    const std::string& name = style.font.empty() ? s.defaultFont : style.font;
    auto it = s.fonts.find(name);
    if (it == s.fonts.end()) {
        std::unique_ptr<FontFile> file;
        if (auto bytes = Resources::LoadBytes(name); bytes && !bytes->empty()) {
            file = std::make_unique<FontFile>();
            file->bytes = std::move(*bytes);
        } else {
            Log::Error("Text: no font " + name);
        }
        it = s.fonts.emplace(name, std::move(file)).first;
    }
    FontFile* file = it->second.get();
    if (!file) return nullptr;
    const int px = ClampSize(style.pixelSize);
    if (auto sz = file->sizes.find(px); sz != file->sizes.end()) return sz->second;
    SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        Log::Error(Cat("Text: cannot open font ", name, " at ", px, " px: ", TTF_GetError()));
        it->second.reset();  // a broken file: don't try every size again
        return nullptr;
    }
    file->sizes[px] = font;
    return font;
}

// Fonts are shared by every label: set all of the state a render depends on, every time.
void Apply(TTF_Font* font, const TextStyle& style, int outline) {
    int flags = TTF_STYLE_NORMAL;
    if (style.bold) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    // Setting the style or the outline flushes the font's cached glyphs even when nothing changes,
    // so both are compared first.
    if (TTF_GetFontStyle(font) != flags) TTF_SetFontStyle(font, flags);
    if (TTF_GetFontOutline(font) != outline) TTF_SetFontOutline(font, outline);
    TTF_SetFontWrappedAlign(font, style.hAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : style.hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
    TTF_SetFontDirection(font, style.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    const std::string script = style.script.size() == 4 ? style.script : "Latn";
    // A script that SDL_ttf refuses falls back to Latin, so that the one set for an earlier label
    // does not stay on the shared font.
    if (TTF_SetFontScriptName(font, script.c_str()) != 0) TTF_SetFontScriptName(font, "Latn");
}

SDL_Surface* RenderSurface(TTF_Font* font, const std::string& text, int wrap) {
    const SDL_Color white{255, 255, 255, 255};
    // The plain call does not break lines at '\n', so text containing one takes the wrapped call,
    // where a width of 0 breaks at newlines only.
    const bool multiLine = wrap > 0 || text.find('\n') != std::string::npos;
    return multiLine ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                      static_cast<Uint32>(std::max(wrap, 0)))
                     : TTF_RenderUTF8_Blended(font, text.c_str(), white);
}

// The outline is left out as well and is compared per entry in Get. Bold text "Hi" with hAlign 1
// and no script gives the font name, a separator, "1010", a separator and "Hi".
std::string BaseKey(const TextStyle& style, const std::string& text) {
    std::ostringstream k;
    k << (style.font.empty() ? S().defaultFont : style.font) << '\x1f' << style.bold << style.italic
      << style.hAlign << style.rightToLeft << style.script << '\x1f' << text;
    return k.str();
}

void Destroy(TextRaster& r) {
    draw::FreeTexture(r.fill);
    draw::FreeTexture(r.outline);
}
}  // namespace

// The pointer leads into a list node, which later insertions do not move. It stays valid until
// TrimCache or ReleaseTextures removes the entry.
const TextRaster* TextRasterizer::Get(const TextStyle& style, const std::string& text, bool approximate) {
    if (text.empty() || !Graphics::Get().renderer()) return nullptr;
    const int px = ClampSize(style.pixelSize);
    const int wrap = std::max(0, style.wrapWidth);
    const int outline = std::clamp(style.outline, 0, px);
    const int64_t frame = RenderStats::framesDrawn;
    // A new string gets an empty list here even if rendering fails below; TrimCache erases lists
    // that are empty.
    auto& list = S().rasters[BaseKey(style, text)];
    Entry* nearest = nullptr;
    for (Entry& e : list) {
        if (e.pixelSize == px && e.wrapWidth == wrap && e.outline == outline) {
            e.lastUsed = frame;
            return &e.raster;
        }
        // Distance counts in size only, and a tie keeps the earlier entry: for 20 px, a 16 listed
        // before a 24 stays.
        if (!nearest || std::abs(e.pixelSize - px) < std::abs(nearest->pixelSize - px)) nearest = &e;
    }
    if (approximate && nearest && nearest->outline == outline) {
        nearest->lastUsed = frame;
        return &nearest->raster;
    }
    TextStyle at = style;
    at.pixelSize = px;
    TTF_Font* font = OpenFont(at);
    if (!font) return nullptr;
    Apply(font, at, 0);
    SDL_Surface* fill = RenderSurface(font, text, wrap);
    if (!fill) {
        Log::Error(std::string("Text: cannot render a string: ") + TTF_GetError());
        return nullptr;
    }
    Entry e{px, wrap, outline, {}, frame};
    e.raster.pixelSize = px;
    e.raster.width = fill->w;
    e.raster.height = fill->h;
    e.raster.fill = draw::AdoptTexture(fill);
    if (outline > 0) {
        Apply(font, at, outline);
        // The outline adds its width on both sides of the text, so the wrap limit grows with it:
        // 200 with an outline of 3 becomes 206. A wrap of 0 has to stay 0, or lines would start to
        // break at a width.
        if (SDL_Surface* o = RenderSurface(font, text, wrap > 0 ? wrap + 2 * outline : 0)) {
            e.raster.outlineWidth = o->w;
            e.raster.outlineHeight = o->h;
            e.raster.outline = draw::AdoptTexture(o);
        }
        TTF_SetFontOutline(font, 0);
    }
    ++RenderStats::textRasterizations;
    if (!e.raster.fill) {
        Destroy(e.raster);
        return nullptr;
    }
    list.push_back(e);
    return &list.back().raster;
}

// Splits at '\n' and measures each line by itself, ignoring wrapWidth and the outline. An empty
// line adds height but no width: "a\n\nb" with a line skip of 20 is 60 high.
std::optional<Vec2> TextRasterizer::Measure(const TextStyle& style, const std::string& text) {
    TTF_Font* font = OpenFont(style);
    if (!font) return std::nullopt;
    Apply(font, style, 0);
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, float(w));
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (text.empty()) lines = 0;
    return Vec2{width, float(lines * TTF_FontLineSkip(font))};
}

int TextRasterizer::LineHeight(const TextStyle& style) {
    TTF_Font* font = OpenFont(style);
    return font ? TTF_FontLineSkip(font) : ClampSize(style.pixelSize);
}

void TextRasterizer::SetDefaultFont(std::string name) {
    S().defaultFont = std::move(name);
}
const std::string& TextRasterizer::DefaultFont() {
    return S().defaultFont;
}

void TextRasterizer::TrimCache(int64_t frame, int64_t maxIdleFrames) {
    auto& all = S().rasters;
    for (auto it = all.begin(); it != all.end();) {
        // With a limit of 30 at frame 100, an entry last used at 70 is kept and one from 69 is
        // freed.
        std::erase_if(it->second, [&](Entry& e) {
            if (frame - e.lastUsed <= maxIdleFrames) return false;
            Destroy(e.raster);
            return true;
        });
        it = it->second.empty() ? all.erase(it) : std::next(it);
    }
}

// Fonts stay open, so strings can be rendered again without loading files; pointers from Get are
// invalid afterwards.
void TextRasterizer::ReleaseTextures() {
    for (auto& [key, list] : S().rasters)
        for (Entry& e : list) Destroy(e.raster);
    S().rasters.clear();
}

size_t TextRasterizer::CachedCount() {
    size_t n = 0;
    for (auto& [key, list] : S().rasters) n += list.size();
    return n;
}

}  // namespace engine
