/*
 * Finds and writes raster entries on disk. Load and Store derive the same file name from the
 * content hash and the pixel size, so what one writes the other finds. Load checks the header
 * first, then the exact length and the checksum of the pixels, and hands out a surface only when
 * all agree. Store packs the rows, fills the header and moves the finished file into place. The
 * folder setting is shared under a mutex and the two flags are atomics; no lock is held during
 * file work.
 */
#include "engine/render/RasterCache.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Entry layout: this header, then w * h ARGB8888 pixels, rows packed.
struct Header {
    // Written and read as raw memory in the machine's byte order. The fields add up to 40 bytes
    // without padding, so reordering or resizing one changes the format and calls for a new magic.
    char magic[8];         // "ZCRAST01"
    uint32_t width, height;
    uint64_t contentHash;  // of the SVG text
    uint64_t contentSize;
    uint64_t pixelSum;     // of the pixel bytes
};
constexpr char kMagic[8] = {'Z', 'C', 'R', 'A', 'S', 'T', '0', '1'};
// Longest side Load accepts; it bounds the pixel buffer at 4096 * 4096 * 4 bytes, 64 MiB.
constexpr int kMaxSide = 4096;

// Guards gFolder and gFolderSet, which have to change together.
std::mutex gMutex;
fs::path gFolder;
bool gFolderSet = false;
std::atomic<bool> gEnabled{true};
std::atomic<bool> gWarned{false};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Four independent lanes over 8-byte words: fast enough to check megabytes at start-up.
uint64_t PixelSum(const uint8_t* p, size_t n) {
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * 0x100000001B3ull;
            lane[k] ^= lane[k] >> 29;
        }
    }
    // The length goes into the sum, and bytes past the last full 32 follow one at a time: a 3 x 3
    // raster has 36 bytes, one round of the lanes and 4 single bytes.
    uint64_t h = lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3) ^ n;
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

fs::path EntryPath(const fs::path& folder, uint64_t hash, int w, int h) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(hash), w, h);
    return folder / name;
}

fs::path DefaultFolder() {
    // By the XDG base-directory rules a relative XDG_CACHE_HOME is invalid and is ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "zentrix-crumbix" / "rasters";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "zentrix-crumbix" / "rasters";
    return {};
}
}  // namespace

fs::path RasterCache::Folder() {
    std::lock_guard lock(gMutex);
    return gFolderSet ? gFolder : DefaultFolder();
}

void RasterCache::SetFolder(const fs::path& folder) {
    std::lock_guard lock(gMutex);
    gFolderSet = !folder.empty();
    gFolder = folder;
}

void RasterCache::SetEnabled(bool enabled) {
    gEnabled = enabled;
}

uint64_t RasterCache::ContentHash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    // Unsigned matters: a signed char would sign-extend bytes from 0x80 up and change the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

SDL_Surface* RasterCache::Load(std::string_view svg, int w, int h) {
    if (!gEnabled || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    const fs::path folder = Folder();
    if (folder.empty()) return nullptr;
    const uint64_t hash = ContentHash(svg);
    const fs::path path = EntryPath(folder, hash, w, h);
    File f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return nullptr;  // not cached yet
    Header head{};
    const size_t bytes = size_t(w) * size_t(h) * 4;
    // The name already carries hash and size; the text length is one more check, for two texts
    // that share a hash.
    if (std::fread(&head, sizeof head, 1, f.get()) != 1 || std::memcmp(head.magic, kMagic, 8) != 0 ||
        head.width != uint32_t(w) || head.height != uint32_t(h) || head.contentHash != hash ||
        head.contentSize != svg.size()) {
        Log::Warning("RasterCache: ignoring the stale or damaged entry " + path.string());
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // The order counts: the read fills the surface, the EOF test rejects extra bytes, and the sum
    // runs over a complete buffer.
    bool ok = s->pitch == w * 4 && std::fread(s->pixels, 1, bytes, f.get()) == bytes &&
              std::fgetc(f.get()) == EOF && PixelSum(static_cast<const uint8_t*>(s->pixels), bytes) == head.pixelSum;
    if (!ok && s->pitch != w * 4) {
        // Rows with padding: read row by row.
        std::fseek(f.get(), sizeof head, SEEK_SET);
        std::vector<uint8_t> packed(bytes);
        ok = std::fread(packed.data(), 1, bytes, f.get()) == bytes && std::fgetc(f.get()) == EOF &&
             PixelSum(packed.data(), bytes) == head.pixelSum;
        for (int y = 0; ok && y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                        packed.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    }
    if (!ok) {
        Log::Warning("RasterCache: ignoring the damaged entry " + path.string());
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The caller owns the surface and frees it with SDL_FreeSurface.
    return s;
}

bool RasterCache::Store(std::string_view svg, const SDL_Surface* s) {
    if (!gEnabled || !s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const fs::path folder = Folder();
    if (folder.empty()) return false;
    std::error_code ec;
    // A failure here is not tested on its own: opening the temporary file then fails and takes the
    // error path below.
    fs::create_directories(folder, ec);
    const int w = s->w, h = s->h;
    std::vector<uint8_t> packed(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(packed.data() + size_t(y) * size_t(w) * 4,
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), size_t(w) * 4);
    Header head{};
    std::memcpy(head.magic, kMagic, 8);
    head.width = uint32_t(w);
    head.height = uint32_t(h);
    head.contentHash = ContentHash(svg);
    head.contentSize = svg.size();
    head.pixelSum = PixelSum(packed.data(), packed.size());
    const fs::path path = EntryPath(folder, head.contentHash, w, h);
    // A name of this process and call: concurrent writers of one entry never share a file.
    static std::atomic<unsigned> counter{0};
    const fs::path temp =
        path.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    bool ok = false;
    {
        File f(std::fopen(temp.c_str(), "wb"), &std::fclose);
        ok = f && std::fwrite(&head, sizeof head, 1, f.get()) == 1 &&
             std::fwrite(packed.data(), 1, packed.size(), f.get()) == packed.size();
        // Buffered bytes may reach the disk at close, so its result counts too; release() keeps
        // the File from closing twice.
        if (f && std::fclose(f.release()) != 0) ok = false;
    }
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        // Reusing ec drops any error from the removal; the outcome is already settled.
        fs::remove(temp, ec);
        // exchange lets one thread through, once per process.
        if (!gWarned.exchange(true))
            Log::Warning("RasterCache: cannot write to " + folder.string() + "; rasters are made afresh each run");
        return false;
    }
    return true;
}

}  // namespace engine
