/*
 * Checks when a window presents a frame and whether its pixels are right. Each test builds the
 * same small scene, runs frames and then looks at presented() or reads the pixels back. Reference
 * pictures come from the headless output or from a full redraw forced with Invalidate(). The first
 * test runs with both window renderers, the later ones with the software renderer alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/WindowState.h"
#include "engine/render/Draw.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// Windows on SDL's dummy video driver, drawn through a renderer or in memory: a frame that changed
// nothing is not drawn again, and a window drawn in memory shows what the headless output shows.
namespace {
using namespace engine;

// Half the 720 x 1280 design area each way, so two design units make one window pixel.
constexpr int kW = 360, kH = 640;

const char* kArt =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<circle cx='20' cy='20' r='18' fill='#e0a030'/><rect x='8' y='17' width='24' height='6' fill='#402060'/>"
    "</svg>";

class WindowFrameTest : public UiTest, public ::testing::WithParamInterface<WindowRenderer> {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(Graphics::Get().InitWindow(WindowPlacement{{0, 0, kW, kH}}, "test", false, GetParam()));
    }
    // The window must be gone before SDL's video subsystem quits, so that call comes last.
    void TearDown() override {
        Graphics::Get().Shutdown();
        UiTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A canvas over the window with a picture on a grey panel.
    static RectTransform* BuildScene() {
        RectTransform* canvas = MakeCanvas();
        canvas->SetSizeDelta({720, 1280});
        Node(canvas, "Panel", 360, 640, 600, 900)->gameObject()->AddComponent<Image>()->color = Color(0.4f, 0.4f, 0.5f, 1);
        RectTransform* picture = Node(canvas, "Picture", 300, 500, 160, 160);
        picture->gameObject()->AddComponent<Image>()->sprite = Sprite::FromSvg("window-frame-test", kArt);
        return picture;
    }

    // Reads the whole output, one 32-bit value a pixel. ASSERT macros need a void function, so a
    // failed read is recorded with EXPECT and the test goes on.
    static std::vector<uint32_t> ReadPixels() {
        const int w = Graphics::Get().pixelWidth(), h = Graphics::Get().pixelHeight();
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        EXPECT_EQ(SDL_RenderReadPixels(Graphics::Get().renderer(), nullptr, SDL_PIXELFORMAT_RGB888, px.data(), w * 4),
                  0)
            << SDL_GetError();
        for (uint32_t& p : px) p &= 0x00FFFFFF;  // a window has no alpha
        return px;
    }
};

TEST_P(WindowFrameTest, OnlyAFrameThatChangedIsDrawn) {
    EXPECT_EQ(Graphics::Get().SoftwareWindow(), GetParam() == WindowRenderer::Software);
    EXPECT_EQ(draw::Software(), GetParam() == WindowRenderer::Software);
    RectTransform* picture = BuildScene();
    Frame();
    EXPECT_TRUE(Graphics::Get().presented()) << "the first frame";
    Frame();
    EXPECT_FALSE(Graphics::Get().presented()) << "nothing changed";
    const std::vector<uint32_t> before = ReadPixels();

    picture->SetAnchoredPosition(picture->anchoredPosition() + Vec2{12, 0});
    Frame();
    EXPECT_TRUE(Graphics::Get().presented()) << "the picture moved";
    EXPECT_NE(ReadPixels(), before);
    Frame();
    EXPECT_FALSE(Graphics::Get().presented());

    Graphics::Get().Invalidate();  // the window lost its content
    Frame();
    EXPECT_TRUE(Graphics::Get().presented());
}

// Runs the suite once per renderer; the lambda turns the parameter into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowFrameTest,
                         ::testing::Values(WindowRenderer::Gpu, WindowRenderer::Software),
                         [](const auto& info) { return info.param == WindowRenderer::Gpu ? "Gpu" : "Software"; });

using SoftwareWindowTest = WindowFrameTest;

// The alias puts these tests on the same fixture under a second suite name, so they can have their
// own list of renderers.
TEST_P(SoftwareWindowTest, ShowsWhatTheHeadlessOutputShows) {
    BuildScene();
    Frame();
    const std::vector<uint32_t> window = ReadPixels();
    // The window closes and the world is emptied before the headless output starts at the same
    // size. The camera from SetUp went with the world, so a new one is created before the scene is
    // built again.
    Graphics::Get().Shutdown();
    World::Get().Clear();

    ASSERT_TRUE(Graphics::Get().InitHeadless(kW, kH));
    engine::CreateObject("Camera")->AddComponent<engine::Camera>();
    BuildScene();
    Frame();
    const std::vector<uint32_t> headless = ReadPixels();
    EXPECT_TRUE(window == headless) << "the two outputs differ";
}

TEST_P(SoftwareWindowTest, ResizedWindowDrawsIntoItsNewPixels) {
    BuildScene();
    Frame();
    SDL_SetWindowSize(Graphics::Get().window(), 300, 500);
    Graphics::Get().RefreshSize();
    ASSERT_NE(Graphics::Get().surface(), nullptr);
    EXPECT_EQ(Graphics::Get().surface()->w, 300);
    EXPECT_EQ(Graphics::Get().pixelHeight(), 500);
    Frame();
    EXPECT_TRUE(Graphics::Get().presented());
    const std::vector<uint32_t> px = ReadPixels();
    // Row 250, column 150 is the middle of the 300 x 500 window. The picture ends above it, so the
    // panel shows there; 0 would be the black that the frame is cleared to.
    EXPECT_NE(px[size_t(250) * 300 + 150], 0u) << "the panel is drawn in the resized window";
    Frame();  // the picture's raster at its new size replaces the stretched one
    Frame();
    EXPECT_FALSE(Graphics::Get().presented());
}

// A frame that changed a few draws redraws only their rows; the picture must be the one a full
// redraw gives, whether the change moved, recoloured, removed or brought back a picture.
TEST_P(SoftwareWindowTest, RedrawingOnlyTheChangedRowsGivesTheFullPicture) {
    RectTransform* picture = BuildScene();
    Image* image = picture->gameObject()->GetComponent<Image>();
    Image* badge = Node(picture->parent(), "Badge", 500, 1150, 60, 60)->gameObject()->AddComponent<Image>();
    badge->color = Color(0.9f, 0.3f, 0.2f, 1);
    Frame();
    // The cases run in order on one scene, each starting from the last one's result. Moving 400.5
    // down takes the picture from y 420..580 to 820.5..980.5, so the rows it left and the rows it
    // reached must both be redrawn. The tint is translucent, so its rows have to be rebuilt from
    // the panel up, or the old picture would show through.
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"moved sideways", [&] { picture->SetAnchoredPosition(picture->anchoredPosition() + Vec2{13, 0}); }},
        {"moved far down", [&] { picture->SetAnchoredPosition(picture->anchoredPosition() + Vec2{0, -400.5f}); }},
        {"tinted", [&] { image->color = Color(0.2f, 0.9f, 0.4f, 0.7f); }},
        {"hidden", [&] { picture->gameObject()->SetActive(false); }},
        {"shown again", [&] { picture->gameObject()->SetActive(true); }},
        {"two far apart at once", [&] {
             // The picture now ends at y 977.5 and the badge starts at 1120, so unchanged rows lie
             // between the two changes.
             picture->SetAnchoredPosition(picture->anchoredPosition() + Vec2{-7, 3});
             badge->color = Color(0.2f, 0.3f, 0.9f, 0.8f);
         }},
    };
    for (const auto& c : cases) {
        c.apply();
        Frame();
        EXPECT_TRUE(Graphics::Get().presented()) << c.change;
        // Read before Invalidate(), which makes the next frame a full redraw to compare with.
        const std::vector<uint32_t> part = ReadPixels();
        Graphics::Get().Invalidate();
        Frame();
        EXPECT_TRUE(part == ReadPixels()) << c.change << ": the rows drawn again differ from a full redraw";
    }
}

INSTANTIATE_TEST_SUITE_P(Software, SoftwareWindowTest, ::testing::Values(WindowRenderer::Software));

}  // namespace
