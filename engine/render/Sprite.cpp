#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/Graphics.h"
#include "engine/core/Log.h"
#include "engine/render/Draw.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderStats.h"
#include "engine/services/Resources.h"

namespace engine {

class SpriteSource {
  public:
    struct Raster {
        // For an SVG the clamped size that was requested, for a bitmap the surface's own size.
        int w, h;
        Texture texture;
        int64_t lastUsed;
    };
    std::string name;
    bool isSvg = true;
    bool broken = false;  // rasterising failed once: logged, never retried
    std::string svg;
    SDL_Surface* bitmap = nullptr;  // ARGB8888, kept to upload again after a renderer change
    Vec2 size;
    std::vector<Raster> rasters;
};

namespace {
// Bounds both the declared size of a source and the size of a raster, per side.
constexpr int kMaxSide = 4096;

// Never destroyed: textures and surfaces stay reachable until the process ends.
auto& Sources() {
    static auto* map = new std::unordered_map<std::string, std::shared_ptr<SpriteSource>>();
    return *map;
}

// Takes ownership of the surface: it comes back unchanged or is freed after conversion. Null
// passes through, and a failed conversion also gives null.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
}

// Past `="` or `= '` (spaces allowed around both) at i; false when that is not what follows.
bool SkipToValue(std::string_view s, size_t& i) {
    SkipSpaces(s, i);
    if (i >= s.size() || s[i] != '=') return false;
    ++i;
    SkipSpaces(s, i);
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
    ++i;
    SkipSpaces(s, i);
    return true;
}

// The digits and dots (and minus signs, with `sign`) at i.
std::string_view Number(std::string_view s, size_t& i, bool sign) {
    const size_t start = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || (sign && s[i] == '-'))) ++i;
    return s.substr(start, i - start);
}

float ToFloat(std::string_view number) {
    return std::strtof(std::string(number).c_str(), nullptr);
}

// ` width="120"`, ` width='80px'`: the first such attribute's number, else 0.
float SizeAttribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name, 1); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (!IsSpace(tag[at - 1])) continue;  // stroke-width and the like
        size_t i = at + name.size();
        if (!SkipToValue(tag, i)) continue;
        const std::string_view number = Number(tag, i, false);
        if (number.empty()) continue;
        SkipSpaces(tag, i);
        if (tag.substr(i, 2) == "px") i += 2;
        SkipSpaces(tag, i);
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) return ToFloat(number);
    }
    return 0;
}

// viewBox="x y w h" (spaces or commas between): its w and h.
bool ViewBoxSize(std::string_view tag, float* w, float* h) {
    for (size_t at = tag.find("viewBox"); at != std::string_view::npos; at = tag.find("viewBox", at + 1)) {
        size_t i = at + 7;
        if (!SkipToValue(tag, i)) continue;
        std::string_view numbers[4];
        bool whole = true;
        for (int k = 0; k < 4 && whole; ++k) {
            if (k > 0) {
                const size_t gap = i;
                while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == ',')) ++i;
                whole = i > gap;
            }
            numbers[k] = Number(tag, i, k < 2);
            whole = whole && !numbers[k].empty();
        }
        if (!whole) continue;
        *w = ToFloat(numbers[2]);
        *h = ToFloat(numbers[3]);
        return true;
    }
    return false;
}

// width="120" / height="80px", else the viewBox's size.
bool ParseSvgSize(const std::string& text, Vec2* out) {
    const size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = text.find('>', open);
    const std::string_view tag =
        std::string_view(text).substr(open, close == std::string::npos ? std::string::npos : close - open);
    float w = SizeAttribute(tag, "width"), h = SizeAttribute(tag, "height");
    if (w <= 0 || h <= 0) ViewBoxSize(tag, &w, &h);
    if (!(w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide)) return false;
    *out = {w, h};
    return true;
}

std::shared_ptr<SpriteSource> MakeSvgSource(const std::string& name, std::string text) {
    auto src = std::make_shared<SpriteSource>();
    src->name = name;
    if (!ParseSvgSize(text, &src->size)) {
        Log::Error("Sprite: " + name + " is not an SVG with a usable width/height or viewBox");
        return nullptr;
    }
    src->svg = std::move(text);
    return src;
}

std::shared_ptr<SpriteSource> MakeBitmapSource(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream reads the bytes in place, which is enough because decoding finishes inside this
    // call. An empty buffer gives a null stream and ends in the decode error below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = ToArgb(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!s) {
        Log::Error("Sprite: cannot decode " + name + ": " + IMG_GetError());
        return nullptr;
    }
    if (s->w > kMaxSide || s->h > kMaxSide) {
        Log::Error(Cat("Sprite: ", name, " is too large (", s->w, "x", s->h, ")"));
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto src = std::make_shared<SpriteSource>();
    src->name = name;
    src->isSvg = false;
    src->bitmap = s;
    src->size = {float(s->w), float(s->h)};
    return src;
}

// Rasterises at exactly w x h: nanosvg scales uniformly, so the larger scale is used and the other
// axis squeezed.
SDL_Surface* RasteriseSvgNow(const SpriteSource& src, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    if (!rw) return nullptr;
    // For 100 x 50 art wanted at 300 x 100 the scales are 3 and 2, so it is rasterised by width to
    // 300 x 150 and then squeezed to 300 x 100. The side passed as 0 follows from the other.
    const bool byWidth = w / src.size.x >= h / src.size.y;
    SDL_Surface* s = ToArgb(IMG_LoadSizedSVG_RW(rw, byWidth ? w : 0, byWidth ? 0 : h));
    // The sized SVG loader leaves the stream open, unlike the IMG_Load_RW call above, which is
    // told to close it.
    SDL_RWclose(rw);
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The linear stretch needs two 32-bit surfaces of the same format, which ToArgb has ensured
    // for the input.
    if (exact && SDL_SoftStretchLinear(s, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(s);
    return exact;
}

// The pixels from the disk cache when it has them, else rasterised (and cached).
SDL_Surface* RasteriseSvg(const SpriteSource& src, int w, int h) {
    if (SDL_Surface* cached = RasterCache::Load(src.svg, w, h)) return cached;
    SDL_Surface* s = RasteriseSvgNow(src, w, h);
    if (s) RasterCache::Store(src.svg, s);
    return s;
}
}  // namespace

Sprite Sprite::Load(const std::string& name) {
    auto& sources = Sources();
    if (auto it = sources.find(name); it != sources.end()) {
        Sprite s;
        s.src_ = it->second;
        return s;
    }
    std::shared_ptr<SpriteSource> src;
    if (auto bytes = Resources::LoadBytes(name)) {
        // The match is case-sensitive: a name ending in ".SVG" takes the bitmap path.
        const bool svg = name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
        src = svg ? MakeSvgSource(name, std::string(bytes->begin(), bytes->end()))
                  : MakeBitmapSource(name, *bytes);
    } else {
        Log::Error("Sprite: no resource " + name);
    }
    sources[name] = src;  // failures are remembered too: one log line per name
    Sprite s;
    s.src_ = src;
    return s;
}

Sprite Sprite::FromSvg(const std::string& id, std::string svgText) {
    auto& sources = Sources();
    // The prefix gives an id its own entry even when a resource has the same name.
    const std::string key = "svg:" + id;
    auto it = sources.find(key);
    // Unusable text is stored as a null source, so a later call with the same id and good text
    // still gets an empty sprite.
    if (it == sources.end()) it = sources.emplace(key, MakeSvgSource(key, std::move(svgText))).first;
    Sprite s;
    s.src_ = it->second;
    return s;
}

Sprite Sprite::WithBorder(SpriteBorder border) const {
    Sprite s = *this;
    s.border_ = border;
    return s;
}

Sprite Sprite::WithPivot(Vec2 pivot) const {
    Sprite s = *this;
    s.pivot_ = pivot;
    return s;
}

Vec2 Sprite::size() const {
    return src_ ? src_->size : Vec2{};
}

const std::string& Sprite::name() const {
    // Static, so the returned reference stays valid for a sprite without a source.
    static const std::string empty;
    return src_ ? src_->name : empty;
}

// Bitmaps ignore the requested size. An SVG tries an exact hit, then the nearest raster if
// approximate, then rasterises. A missing renderer or failed upload gives an empty texture for
// this call only, while failed rasterising is remembered.
Texture Sprite::Acquire(int w, int h, bool approximate) const {
    if (!src_ || src_->broken) return {};
    SpriteSource& src = *src_;
    const int64_t frame = RenderStats::framesDrawn;
    if (!src.isSvg) {
        // Empty on first use and again after trimming or release; the surface is then uploaded
        // anew.
        if (src.rasters.empty()) {
            if (!Graphics::Get().renderer()) return {};
            Texture t = draw::MakeTexture(src.bitmap);
            if (!t) return {};
            src.rasters.push_back({src.bitmap->w, src.bitmap->h, t, frame});
        }
        auto& r = src.rasters.front();
        r.lastUsed = frame;
        return r.texture;
    }
    // Raises zero or negative requests to 1, which also keeps the divisions and logarithms below
    // valid.
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    SpriteSource::Raster* best = nullptr;
    float bestScore = 0;
    for (auto& r : src.rasters) {
        if (r.w == w && r.h == h) {
            r.lastUsed = frame;
            return r.texture;
        }
        // Logarithms of the ratios make twice and half the size equally distant. For 100 x 100, a
        // 200 x 100 raster scores about 0.69 and beats 150 x 150 at about 0.81.
        const float score = std::fabs(std::log(float(r.w) / w)) + std::fabs(std::log(float(r.h) / h));
        if (!best || score < bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    // With nothing cached yet, even an approximate request goes on to rasterise at the exact size.
    if (approximate && best) {
        best->lastUsed = frame;
        return best->texture;
    }
    if (!Graphics::Get().renderer()) return {};
    SDL_Surface* s = RasteriseSvg(src, w, h);
    if (!s) {
        Log::Error(Cat("Sprite: cannot rasterise ", src.name, " at ", w, "x", h, ": ", IMG_GetError()));
        // The flag covers the whole source, so later calls return empty at every size.
        src.broken = true;
        return {};
    }
    ++RenderStats::spriteRasterizations;
    Texture t = draw::AdoptTexture(s);
    if (!t) return {};
    // Recorded under the clamped size, so a repeated request for 5000 x 100 finds the 4096 x 100
    // entry.
    src.rasters.push_back({w, h, t, frame});
    return t;
}

void Sprite::TrimCache(int64_t frame, int64_t maxIdleFrames) {
    for (auto& [name, src] : Sources()) {
        // Null entries are remembered load failures and own no rasters.
        if (!src) continue;
        std::erase_if(src->rasters, [&](SpriteSource::Raster& r) {
            // With a limit of 60, a raster last used at frame 100 survives frame 160 and goes at
            // 161. The frame must come from the same counter as RenderStats::framesDrawn, which
            // Acquire stamps.
            if (frame - r.lastUsed <= maxIdleFrames) return false;
            draw::FreeTexture(r.texture);
            return true;
        });
    }
}

void Sprite::ReleaseTextures() {
    for (auto& [name, src] : Sources()) {
        if (!src) continue;
        for (auto& r : src->rasters) draw::FreeTexture(r.texture);
        // Without clearing, Acquire would hand out the freed textures as cache hits. The broken
        // flag is left alone, so failed sources stay empty.
        src->rasters.clear();
    }
}

size_t Sprite::CachedTextureCount() {
    size_t n = 0;
    for (auto& [name, src] : Sources())
        if (src) n += src->rasters.size();
    return n;
}

}  // namespace engine
