#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "content/GalleryScene.h"
#include "content/Scenes.h"
#include "content/ShellScene.h"
#include "content/WordMeaningService.h"
#include "core/CatalogueLoader.h"
#include "core/DialogType.h"
#include "core/GameServices.h"
#include "core/LocalClock.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "ui/PanelManager.h"
#include "engine/platform/App.h"
#include "engine/platform/Graphics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "engine/render/SoftRaster.h"
#include "engine/ui/EventSystem.h"

// Screens rendered headless through the software renderer at a fixed frame of the virtual clock,
// compared with committed PNGs. A mismatch writes <name>.actual.png into the build tree;
// ZC_UPDATE_GOLDEN=1 rewrites the expected images instead.
namespace {
namespace fs = std::filesystem;
using namespace engine;

constexpr int kChannelTolerance = 10;            // of 255, per channel
constexpr double kMaxDifferentFraction = 0.002;  // of all pixels

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// Where a shot opens a dialog first (none: the scene as it starts).
struct Opening {
    core::GameServices* services = nullptr;
    int dialog = -1;  // a DialogType value
    const char* meaning = nullptr;  // a word whose meaning card opens
    bool levelWheel = false;  // the wheel's letters upright instead of their random tilts
    void (*prepare)() = nullptr;  // writes the stored settings the shot shows, once the app runs
};

Image Capture(const std::string& scene, int width, int height, int frames, std::string* error,
              Opening opening = {}) {
    Image shot;
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zc-golden-" + std::to_string(rd()));
    AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.scene = scene;
    options.windowWidth = width;
    options.windowHeight = height;
    if (!App::Get().Init(options)) {
        *error = "the app did not start";
    } else {
        if (opening.prepare) opening.prepare();
        App::Get().Frame();
        if (opening.levelWheel) {
            GameObject* centre = GameObject::Find("ZX_Pan/CenterPoint");
            if (!centre) *error = "no wheel";
            for (Transform* letter : centre ? centre->transform()->children() : std::vector<Transform*>{})
                letter->SetLocalRotation(0);
        }
        if (opening.dialog >= 0) {
            ui::PanelManager* m = opening.services ? ui::PanelManager::Of(*opening.services) : nullptr;
            if (!m || !m->ShowDialog(static_cast<core::DialogType>(opening.dialog), core::DialogShow::REPLACE_CURRENT))
                *error = "the dialog did not open";
        }
        if (opening.meaning && opening.services) opening.services->Meanings().ShowMeaning(opening.meaning);
        for (int i = 1; i < frames; ++i) App::Get().Frame();
        shot.w = Graphics::Get().pixelWidth();
        shot.h = Graphics::Get().pixelHeight();
        shot.rgba.resize(size_t(shot.w) * shot.h * 4);
        if (SDL_RenderReadPixels(Graphics::Get().renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888,
                                 shot.rgba.data(), shot.w * 4) != 0)
            *error = SDL_GetError();
    }
    App::Get().Shutdown();
    Input::Reset();
    EventSystem::Get().Reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return shot;
}

bool Save(const Image& img, const fs::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.w, img.h,
                                                        32, img.w * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool ok = s && IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool Load(const fs::path& path, Image* out) {
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out->w = s->w;
    out->h = s->h;
    out->rgba.resize(size_t(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out->rgba.data() + size_t(y) * s->w * 4,
                    static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

struct Shot {
    const char* name;
    int width, height;
    int frames;
    int threads;  // rasteriser threads: the output must not depend on them
    const char* scene = "gallery";
    int dialog = -1;  // a DialogType value opened after the first frame
    bool game = false;  // the game's own scenes, over the level catalogue
    const char* meaning = nullptr;  // a word whose meaning card opens after the first frame
    int level[3] = {0, 0, 0};  // the game scene's chapter, sub-chapter and level (0-based)
    const char* today = nullptr;  // the local date the shot is taken on
    void (*prepare)() = nullptr;
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name << " " << s.width << "x" << s.height;
}

class GoldenTest : public ::testing::TestWithParam<Shot> {};

TEST_P(GoldenTest, MatchesTheCommittedImage) {
    const Shot& shot = GetParam();
    static core::GameServices services;  // the shell's dialog manager installs itself here
    content::RegisterGalleryScene();
    content::RegisterShellScene(services);
    if (shot.game || shot.meaning) {
        static const bool meanings = (content::InstallWordMeanings(services), true);
        (void)meanings;
        std::vector<fs::path> paths = Resources::SearchPaths();
        paths.insert(paths.begin(), ZC_GOLDEN_RESOURCES_DIR);
        Resources::SetSearchPaths(paths);
    }
    if (shot.game) {
        std::string loadError;
        std::vector<fs::path> paths = Resources::SearchPaths();
        paths.insert(paths.begin(), ZC_GOLDEN_RESOURCES_DIR);
        Resources::SetSearchPaths(paths);
        if (!services.Catalogue().IsLoaded()) {
            auto catalogue = core::CatalogueLoader::Load(&loadError);
            ASSERT_TRUE(catalogue) << loadError;
            services.SetCatalogue(std::move(*catalogue));
        }
        content::RegisterScenes(services);
        services.Play().SetPlayed({shot.level[0], shot.level[1], shot.level[2]});
    }
    soft::Batch::SetThreads(shot.threads);
    std::string error;
    if (shot.today) core::LocalClock::SetTodayOverride(core::CalendarDate::Parse(shot.today));
    const Image actual =
        Capture(shot.scene, shot.width, shot.height, shot.frames, &error,
                {&services, shot.dialog, shot.meaning, shot.game && std::string(shot.scene) == "game", shot.prepare});
    core::LocalClock::SetTodayOverride(std::nullopt);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(actual.w, shot.width);

    const fs::path dir = ZC_GOLDEN_DIR;
    const fs::path expectedPath = dir / (std::string(shot.name) + ".png");
    // Actual images go to the build tree: a test run never writes into the sources.
    const fs::path actualDir = ZC_GOLDEN_OUT_DIR;
    std::error_code mkdirError;
    fs::create_directories(actualDir, mkdirError);
    const fs::path actualPath = actualDir / (std::string(shot.name) + ".actual.png");
    const char* update = std::getenv("ZC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(Save(actual, expectedPath)) << expectedPath;
        std::error_code ec;
        fs::remove(actualPath, ec);
        GTEST_SKIP() << "rewrote " << expectedPath;
    }
    Image expected;
    if (!Load(expectedPath, &expected)) {
        Save(actual, actualPath);
        FAIL() << "no golden image " << expectedPath << "; wrote " << actualPath
               << " (ZC_UPDATE_GOLDEN=1 accepts it)";
    }
    ASSERT_EQ(expected.w, actual.w);
    ASSERT_EQ(expected.h, actual.h);
    size_t different = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++different;
    }
    const double fraction = double(different) / double(actual.w * actual.h);
    if (fraction > kMaxDifferentFraction) {
        Save(actual, actualPath);
        FAIL() << shot.name << ": " << different << " pixels (" << fraction * 100 << "%) differ by more than "
               << kChannelTolerance << " (worst " << worst << "); wrote " << actualPath;
    }
    std::error_code ec;
    fs::remove(actualPath, ec);
}

// The design size, and a wide window: letterboxed, every raster at another pixel size. The goldens
// were made with the default thread count; these use others.
INSTANTIATE_TEST_SUITE_P(Gallery, GoldenTest,
                         ::testing::Values(Shot{"gallery", 720, 1280, 12, 2},
                                           Shot{"gallery_wide", 640, 480, 12, 1}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

// The coin header on the game's backdrop, the pause menu once it has scaled in over the dim, and
// the withdrawal overview of a new player.
INSTANTIATE_TEST_SUITE_P(Shell, GoldenTest,
                         ::testing::Values(Shot{"header", 720, 1280, 12, 2, "shell"},
                                           Shot{"pause_dialog", 720, 1280, 60, 3, "shell",
                                                static_cast<int>(core::DialogType::Pause)},
                                           Shot{"withdraw_overview", 720, 1280, 60, 2, "shell",
                                                static_cast<int>(core::DialogType::Exchange)}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

// A word's meaning card over the shell screen: an inflected form with its base, then a word without one.
INSTANTIATE_TEST_SUITE_P(Meanings, GoldenTest,
                         ::testing::Values(Shot{"word_meaning", 720, 1280, 40, 2, "shell", -1, false, "BOXES"},
                                           Shot{"word_meaning_none", 720, 1280, 40, 3, "shell", -1, false, "QZX"}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

// The home screen, the chapter select and the level select of a new player.
INSTANTIATE_TEST_SUITE_P(Screens, GoldenTest,
                         ::testing::Values(Shot{"home", 720, 1280, 30, 2, "home", -1, true},
                                           Shot{"chapter_select", 720, 1280, 30, 3, "chapters", -1, true},
                                           Shot{"level_select", 720, 1280, 30, 2, "levels", -1, true}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

// A player three days into January: two of them solved in a row and today's still open; and the
// figures of a few evenings' play.
void DailyRecord() {
    core::Prefs::SetString(core::PrefKeys::kDailySolvedDays, "2027-01-02|2027-01-03|2027-01-04");
    core::Prefs::SetString(core::PrefKeys::kDailyLastSolved, "2027-01-04");
    core::Prefs::SetInt(core::PrefKeys::kDailyStreak, 2);
    core::Prefs::SetInt(core::PrefKeys::kDailyBest, 4);
}
void PlayedFigures() {
    DailyRecord();
    core::Prefs::SetInt(core::PrefKeys::kStatsLevelsSolved, 128);
    core::Prefs::SetInt(core::PrefKeys::kStatsDailySolved, 9);
    core::Prefs::SetInt(core::PrefKeys::kStatsWordsFound, 1204);
    core::Prefs::SetInt(core::PrefKeys::kTotalExtraAdded, 87);
    core::Prefs::SetInt(core::PrefKeys::kStatsHintsUsed, 14);
    core::Prefs::SetDouble(core::PrefKeys::kStatsSecondsPlayed, 3 * 3600 + 25 * 60);
}
INSTANTIATE_TEST_SUITE_P(Daily, GoldenTest,
                         ::testing::Values(Shot{"daily", 720, 1280, 30, 2, "daily", -1, true, nullptr, {0, 0, 0},
                                                "2027-01-05", DailyRecord},
                                           Shot{"statistics", 720, 1280, 30, 3, "stats", -1, true, nullptr, {0, 0, 0},
                                                "2027-01-05", PlayedFigures}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

// A wide window lays the screens out side by side: home in two columns, the chapters two a line,
// the level select's grid twice as wide, a level with its board left of the wheel.
INSTANTIATE_TEST_SUITE_P(Wide, GoldenTest,
                         ::testing::Values(Shot{"home_wide", 1600, 900, 30, 2, "home", -1, true},
                                           Shot{"chapter_select_wide", 1600, 900, 30, 2, "chapters", -1, true},
                                           Shot{"level_select_wide", 1600, 900, 30, 3, "levels", -1, true},
                                           Shot{"level_wide", 1600, 900, 30, 2, "game", -1, true, nullptr, {5, 0, 15}}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
