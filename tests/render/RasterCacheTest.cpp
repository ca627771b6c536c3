/*
 * Checks that the raster cache gives back exactly the pixels stored for a source text and size,
 * and gives null when an entry is missing, damaged or could not be written. SetFolder is a static
 * setting that outlasts a test, so the fixture points it at a temporary folder before each one and
 * clears it afterwards. The tests free the surfaces they get from Pattern and Load.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/RasterCache.h"
#include "engine/testing/TempDir.h"

using namespace engine;

namespace {

class RasterCacheTest : public ::testing::Test {
  protected:
    TempDir dir;
    void SetUp() override { RasterCache::SetFolder(dir.path()); }
    void TearDown() override { RasterCache::SetFolder({}); }

    static SDL_Surface* Pattern(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Each pixel mixes its column and row, so shifted or swapped rows show in the comparison.
        // The row length in pixels is pitch / 4, which can exceed w.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = uint32_t(x * 2654435761u ^ y);
        return s;
    }
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        // A failed Load gives null, which counts as a mismatch here instead of crashing the test.
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        // Rows are compared one by one over w * 4 bytes, since pitches may differ and row padding
        // is not part of the image.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                            static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
                return false;
        return true;
    }
    std::filesystem::path OnlyEntry() const {
        // The result is clear only while the folder holds one file: with several, the last one
        // listed wins, and with none the path is empty.
        std::filesystem::path found;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) found = e.path();
        return found;
    }
};

TEST_F(RasterCacheTest, StoredPixelsComeBackForTheSameContentAndSizeOnly) {
    SDL_Surface* s = Pattern(37, 21);  // odd sizes: rows are not a round number of bytes
    ASSERT_TRUE(RasterCache::Store("<svg a/>", s));
    SDL_Surface* back = RasterCache::Load("<svg a/>", 37, 21);
    EXPECT_TRUE(SamePixels(s, back));
    EXPECT_EQ(RasterCache::Load("<svg b/>", 37, 21), nullptr);  // other content
    EXPECT_EQ(RasterCache::Load("<svg a/>", 38, 21), nullptr);  // other size
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
}

TEST_F(RasterCacheTest, DamagedEntriesAreIgnoredAndRewritten) {
    SDL_Surface* s = Pattern(16, 16);
    struct Damage {
        const char* name;
        void (*apply)(const std::filesystem::path&);
    };
    const Damage cases[] = {
        {"cut short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 200); }},
        {"longer", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::app) << "x"; }},
        {"a pixel changed",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(-5, std::ios::end);
             const char was = static_cast<char>(f.get());
             // Reading moved the position on by one, so it must go back to the same byte.
             // Inverting the bits changes the byte whatever its value, and the file keeps its
             // length.
             f.seekp(-5, std::ios::end);
             f.put(static_cast<char>(~was));
         }},
        {"header changed",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // This open mode does not truncate, so just the first byte is replaced.
             f.put('Q');
         }},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::trunc); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RasterCache::Store("<svg/>", s));
        c.apply(OnlyEntry());
        EXPECT_EQ(RasterCache::Load("<svg/>", 16, 16), nullptr);
        ASSERT_TRUE(RasterCache::Store("<svg/>", s));  // rebuilt over the damaged one
        SDL_Surface* back = RasterCache::Load("<svg/>", 16, 16);
        EXPECT_TRUE(SamePixels(s, back));
        SDL_FreeSurface(back);
    }
    SDL_FreeSurface(s);
}

TEST_F(RasterCacheTest, AnUnwritableFolderOnlyTurnsTheCacheOff) {
    // Linux lets nobody create folders under /proc, not even root, so the store has to fail
    // whichever user runs the test.
    RasterCache::SetFolder("/proc/zc-no-such-place");
    SDL_Surface* s = Pattern(4, 4);
    EXPECT_FALSE(RasterCache::Store("<svg/>", s));
    EXPECT_EQ(RasterCache::Load("<svg/>", 4, 4), nullptr);
    SDL_FreeSurface(s);
}

}  // namespace
