/*
 * Counts how often text and sprites are turned into pixels, to show that rasters are reused from
 * frame to frame. The renderer is started before the world is set up, so Frame() draws here
 * instead of only updating canvases. The counters are running totals, so a test saves one before a
 * step and checks the difference after it. The last test runs no frame and only measures text.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/render/RenderStats.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

// Draws for real, through the headless software renderer.
class TextCacheTest : public UiTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Graphics::Get().InitHeadless(720, 1280));
        UiTest::SetUp();
    }
    // The reverse of SetUp: the world is reset while the renderer is still up.
    void TearDown() override {
        UiTest::TearDown();
        Graphics::Get().Shutdown();
    }
    static Text* Label(Transform* parent, const std::string& value, float y, float w = 600) {
        Text* t = Node(parent, value, 360, y, w, 40)->gameObject()->AddComponent<Text>();
        t->text = value;
        t->font = "fonts/Quicksand-Bold.ttf";
        t->fontSize = 24;
        return t;
    }
};

TEST_F(TextCacheTest, AnUnchangedFrameRasterisesNothing) {
    RectTransform* canvas = MakeCanvas();
    std::vector<Text*> labels;
    // Centres run from y 40 to 990, so the labels stay on screen and clear of the picture at 1200.
    for (int i = 0; i < 20; ++i)
        labels.push_back(Label(canvas, "Label " + std::to_string(i), 40 + 50.0f * i));
    Image* image = Node(canvas, "Art", 360, 1200, 200, 80)->gameObject()->AddComponent<Image>();
    image->sprite = Sprite::Load("ui/button_green.svg").WithBorder({44, 40, 44, 40});
    image->type = Image::Type::Sliced;

    const int64_t text0 = RenderStats::textRasterizations, sprite0 = RenderStats::spriteRasterizations;
    Frame();
    EXPECT_EQ(RenderStats::textRasterizations - text0, 20);
    EXPECT_EQ(RenderStats::spriteRasterizations - sprite0, 1);

    // Runs three frames, so a raster made a frame or two late is counted too.
    auto unchanged = [] {
        const int64_t before = RenderStats::Rasterizations();
        Frames(3);
        return RenderStats::Rasterizations() - before;
    };
    EXPECT_EQ(unchanged(), 0);
    // Colour, alpha and position are applied at draw time.
    for (Text* t : labels) {
        t->color = Color::Hex(0xff0000, 0.5f);
        t->rectTransform()->SetAnchoredPosition(t->rectTransform()->anchoredPosition() + Vec2{3, 0});
    }
    image->rectTransform()->SetSizeDelta({260, 80});  // sliced: the same raster stretches
    EXPECT_EQ(unchanged(), 0);

    const int64_t before = RenderStats::textRasterizations;
    labels[3]->text = "Changed";
    Frame();
    EXPECT_EQ(RenderStats::textRasterizations - before, 1);
    EXPECT_EQ(unchanged(), 0);
}

TEST_F(TextCacheTest, AScaleAnimationReusesARasterUntilItSettles) {
    RectTransform* canvas = MakeCanvas();
    Text* t = Label(canvas, "Pop!", 640);
    Frame();
    const int64_t before = RenderStats::textRasterizations;
    for (int i = 1; i <= 10; ++i) {
        // The scale differs in each frame, from 1.05 up to 1.5, so the text never rests inside the
        // loop.
        t->transform()->SetLocalScale(1 + 0.05f * i);
        Frame();
    }
    EXPECT_EQ(RenderStats::textRasterizations - before, 0) << "while the size changes every frame";
    // The first frame with the same scale as the one before; this is where the new raster is due.
    Frame();
    EXPECT_EQ(RenderStats::textRasterizations - before, 1) << "crisp again once it rests";
}

TEST_F(TextCacheTest, PreferredSizeFollowsTheText) {
    RectTransform* canvas = MakeCanvas();
    Text* wide = Label(canvas, "WWWWWW", 100);
    Text* narrow = Label(canvas, "iiiiii", 200);
    EXPECT_GT(wide->preferredWidth(), 2 * narrow->preferredWidth());
    Text* paragraph = Label(canvas, "A longer text that cannot fit on one line of this narrow box", 400, 160);
    // Wrapped at 160 wide, the text must be over three single lines high; without wrap the box
    // width no longer matters.
    paragraph->wrap = true;
    EXPECT_GT(paragraph->preferredHeight(), 3 * narrow->preferredHeight());
    paragraph->wrap = false;
    EXPECT_NEAR(paragraph->preferredHeight(), narrow->preferredHeight(), 1);
}

}  // namespace
