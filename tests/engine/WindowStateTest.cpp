/*
 * Checks how a window's placement is written, read back, fitted to the displays at hand and
 * followed while the window changes. The first tests work on plain values and files, while the
 * fixture opens an SDL window and feeds its changes to a WindowState. There the order is to follow
 * a window, report each change with OnWindowEvent, then save; Unfollow comes before the window is
 * destroyed. The tests compare whole placements or single fields, built with the small helpers
 * below.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/platform/WindowState.h"
#include "engine/testing/TempDir.h"

namespace engine {

// GoogleTest finds this through the namespace of its argument, so it has to stay in engine and
// outside the unnamed namespace. Without it a failed comparison would not print a readable
// placement.
void PrintTo(const WindowPlacement& p, std::ostream* os) {
    *os << p.rect.w << "x" << p.rect.h;
    if (p.hasPosition) *os << " at " << p.rect.x << "," << p.rect.y;
    if (p.maximized) *os << " maximised";
    if (p.fullscreen) *os << " full screen";
}

namespace {

namespace fs = std::filesystem;

WindowPlacement At(int x, int y, int w, int h, bool maximized = false) { return {{x, y, w, h}, true, maximized}; }
// With hasPosition false, the zeros for x and y are only fillers.
WindowPlacement Unplaced(int w, int h) { return {{0, 0, w, h}, false, false}; }
// A title bar of 20 and a border of 1 around the rest, as a plain window manager draws.
WindowPlacement Framed(WindowPlacement p) {
    // The first and third numbers add to the width, the second and fourth to the height: this
    // frame makes a window 2 wider and 21 taller.
    p.frame = {1, 20, 1, 1};
    return p;
}
WindowPlacement FullScreen(WindowPlacement p) {
    p.fullscreen = true;
    return p;
}

TEST(WindowStateTest, ParsesWhatItWrites) {
    // The samples cover a negative x, a missing position, a frame, and a window both maximised and
    // full screen, so a field lost on the way out or back shows up as a difference.
    for (const auto& p : {At(-40, 25, 540, 960, true), At(1920, 0, 800, 700), Unplaced(450, 800),
                          Framed(At(10, 0, 600, 900)), FullScreen(At(5, 5, 500, 800, true))}) {
        std::string error;
        const auto back = WindowState::Parse(WindowState::Serialize(p), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, p);
    }
}

TEST(WindowStateTest, RefusesBadFiles) {
    // Apart from the first few, each text breaks one rule: a missing or mistyped size, a size or
    // position out of range, x without y, a flag that is no boolean, or a frame that is not four
    // numbers within range.
    const char* bad[] = {
        "",
        "not json",
        "[540, 960]",
        R"({"width": 540})",
        R"({"width": "540", "height": 960})",
        R"({"width": 540.5, "height": 960})",
        R"({"width": 10, "height": 960})",
        R"({"width": 540, "height": 99999})",
        R"({"width": 540, "height": 960, "x": 10})",
        R"({"width": 540, "height": 960, "x": 10, "y": -2000000})",
        R"({"width": 540, "height": 960, "x": 1e30, "y": 0})",
        R"({"width": 540, "height": 960, "maximized": "yes"})",
        R"({"width": 540, "height": 960, "fullscreen": "yes"})",
        R"({"width": 540, "height": 960, "fullscreen": [true]})",
        R"({"width": 540, "height": 960, "x": {"a": {"b": 1}}, "y": 0})",
        R"({"width": 540, "height": 960, "frame": [1, 20, 1]})",
        R"({"width": 540, "height": 960, "frame": [1, -20, 1, 1]})",
        R"({"width": 540, "height": 960, "frame": [1, 20, 1, 9999]})",
        R"({"width": 540, "height": 960, "frame": "thin"})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(WindowState::Parse(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(WindowStateTest, FitsToTheDisplaysThereAreNow) {
    // A window larger than the display shrinks to 90 %: 1728 by 945. Centring 600 by 900 gives x =
    // (1920 - 600) / 2 = 660 and y = (1050 - 900) / 2 = 75.
    const std::vector<WindowRect> one{{0, 0, 1920, 1050}};
    // The second display starts at x = 1920. A window 600 wide at x = 1800 has 120 on the first
    // and 480 on the second, so it is moved to 1920 and not back to the first.
    const std::vector<WindowRect> two{{0, 0, 1920, 1050}, {1920, 200, 1280, 1000}};
    // Smaller than the minimum window, so the minimum size wins and the window sticks out, with
    // its corner kept at the display's corner.
    const std::vector<WindowRect> tiny{{0, 0, 320, 480}};
    struct Case {
        const char* what;
        WindowPlacement saved;
        std::vector<WindowRect> displays;
        WindowPlacement expected;
    };
    // In the framed cases x and y are the corner of the whole frame, while w and h leave the frame
    // out. At the bottom right the corner is therefore 1920 - 602 = 1318 and 1050 - 921 = 129.
    // When shrunk, 1728 - 2 = 1726 and 945 - 21 = 924 remain for the window itself.
    const Case cases[] = {
        {"inside: unchanged", At(100, 80, 540, 960, true), one, At(100, 80, 540, 960, true)},
        {"off the right edge: moved in", At(1700, 80, 540, 960), one, At(1380, 80, 540, 960)},
        {"above the top: moved down", At(100, -300, 540, 960), one, At(100, 0, 540, 960)},
        {"too big: shrunk", At(-50, -50, 3000, 2000), one, At(0, 0, 1728, 945)},
        {"as big as the display: kept", At(0, 0, 1920, 1050), one, At(0, 0, 1920, 1050)},
        {"too small: minimum", At(100, 80, 100, 100), one, At(100, 80, WindowState::kMinWidth, WindowState::kMinHeight)},
        {"on the second display: stays there", At(2000, 300, 600, 900), two, At(2000, 300, 600, 900)},
        {"mostly on the second: moved into it", At(1800, 250, 600, 900), two, At(1920, 250, 600, 900)},
        {"its display is gone: centred on the first", At(2500, 300, 600, 900), one, {{660, 75, 600, 900}, false, false}},
        {"no position: centred", Unplaced(540, 960), one, {{690, 45, 540, 960}, false, false}},
        {"display below the minimum: minimum at its corner", At(50, 50, 540, 960), tiny,
         At(0, 0, WindowState::kMinWidth, WindowState::kMinHeight)},
        {"no displays known: unchanged", At(-5000, 7, 540, 960), {}, At(-5000, 7, 540, 960)},
        // With the decorations known, the whole frame is kept on the display.
        {"framed, below the bottom: its bottom edge moved in", Framed(At(1700, 900, 600, 900)), one,
         Framed(At(1318, 129, 600, 900))},
        {"framed, too big: frame and all in 90 %", Framed(At(0, 0, 3000, 3000)), one, Framed(At(0, 0, 1726, 924))},
        {"framed, no position: centred with its frame", Framed(Unplaced(540, 960)), one,
         {{689, 34, 540, 960}, false, false, {1, 20, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement fitted = WindowState::Fit(c.saved, c.displays);
        EXPECT_EQ(fitted.rect.x, c.expected.rect.x);
        EXPECT_EQ(fitted.rect.y, c.expected.rect.y);
        EXPECT_EQ(fitted.rect.w, c.expected.rect.w);
        EXPECT_EQ(fitted.rect.h, c.expected.rect.h);
        // A centred window comes back with hasPosition still false, although x and y are now
        // filled in.
        EXPECT_EQ(fitted.hasPosition, c.expected.hasPosition);
        EXPECT_EQ(fitted.maximized, c.expected.maximized);
        EXPECT_EQ(fitted.frame, c.expected.frame);
    }
}

TEST(WindowStateTest, MissingFileIsQuietBadFileIsLoggedAndIgnored) {
    TempDir dir;
    const fs::path file = dir.path() / "window.json";
    // The count runs on across tests in the same process, so only the difference from here is
    // compared.
    const int warnings = Log::Count(LogLevel::Warning);
    EXPECT_FALSE(WindowState::Load(file));
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);

    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Load reads it.
    std::ofstream(file) << R"({"width": 540, "height": "tall"})";
    EXPECT_FALSE(WindowState::Load(file));
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    EXPECT_NE(Log::LastLine(LogLevel::Warning).find("height"), std::string::npos);
}

// A window of SDL's dummy video driver stands in for a real one.
class FollowedWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver during initialisation, so the hint has to be set first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 20, 30, 400, 700, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no window yet.
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A test that destroys the window itself has to set this back to null, or TearDown would
    // destroy it a second time.
    SDL_Window* window_ = nullptr;
    TempDir dir_;
};

TEST_F(FollowedWindowTest, RemembersTheNormalGeometryAcrossFullScreen) {
    const fs::path file = dir_.path() / "window.json";
    WindowState state(file);
    EXPECT_TRUE(state.Save());  // nothing followed yet: nothing to write
    EXPECT_FALSE(fs::exists(file));

    state.Follow(window_, At(20, 30, 400, 700));
    SDL_SetWindowSize(window_, 500, 880);
    SDL_SetWindowPosition(window_, 60, 45);
    state.OnWindowEvent();
    // Full screen gives the window the desktop's size. The saved rectangle must remain the 500 by
    // 880 at (60, 45) reported just before, or leaving full screen later would have no normal size
    // to return to.
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    state.OnWindowEvent();
    ASSERT_TRUE(state.Save());
    EXPECT_EQ(WindowState::Load(file), FullScreen(At(60, 45, 500, 880)));
    // Opened full screen the next time; leaving it is remembered too.
    EXPECT_TRUE(state.Initial(0, 0).fullscreen);
    SDL_SetWindowFullscreen(window_, 0);
    state.OnWindowEvent();
    state.Unfollow();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    state.OnWindowEvent();  // no window any more: nothing happens

    // The state still has something to save after Unfollow: the last geometry it saw, now without
    // full screen.
    ASSERT_TRUE(state.Save());
    EXPECT_FALSE(WindowState::Load(file)->fullscreen);
}

TEST_F(FollowedWindowTest, ASizeAskedForIsForThatRunOnly) {
    const fs::path file = dir_.path() / "window.json";
    std::ofstream(file) << WindowState::Serialize(At(100, 50, 400, 700, true));
    WindowState state(file);
    // The requested size replaces the saved one and drops the maximised flag, while the saved
    // position stays. Zeros, as passed in the test above, ask for no particular size.
    const WindowPlacement opened = state.Initial(360, 640);
    EXPECT_EQ(opened, At(100, 50, 360, 640));
    state.Follow(window_, opened);
    SDL_SetWindowSize(window_, 500, 600);
    state.OnWindowEvent();
    ASSERT_TRUE(state.Save());
    // Neither the requested 360 by 640 nor the later resize to 500 by 600 reaches the file; the
    // saved 400 by 700 and its maximised flag survive.
    EXPECT_EQ(WindowState::Load(file), At(100, 50, 400, 700, true));
}

TEST_F(FollowedWindowTest, UnwritableFileIsLogged) {
    // The parent folder does not exist, and Save is expected to report this rather than create it.
    WindowState state(dir_.path() / "no-such-folder" / "window.json");
    state.Follow(window_, At(20, 30, 400, 700));
    const int errors = Log::Count(LogLevel::Error);
    EXPECT_FALSE(state.Save());
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
}

TEST(WindowStateTest, FullscreenShortcuts) {
    EXPECT_TRUE(WindowState::IsFullscreenShortcut(SDLK_F11, KMOD_NONE));
    // Either Alt key works with either Enter key; Enter alone or with Ctrl must stay free for
    // other uses.
    EXPECT_TRUE(WindowState::IsFullscreenShortcut(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(WindowState::IsFullscreenShortcut(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(WindowState::IsFullscreenShortcut(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(WindowState::IsFullscreenShortcut(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(WindowState::IsFullscreenShortcut(SDLK_F12, KMOD_NONE));
}

}  // namespace
}  // namespace engine
