#include <SDL.h>

#include "WheelFixture.h"
#include "engine/platform/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(Vec2 screen) {
    Uint32 p = 0;
    // Screen points have their origin bottom-left; the renderer's top-left.
    SDL_Rect at{int(screen.x), Graphics::Get().pixelHeight() - 1 - int(screen.y), 1, 1};
    SDL_RenderReadPixels(Graphics::Get().renderer(), &at, SDL_PIXELFORMAT_ABGR8888, &p, 4);
    return {int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff)};
}
}  // namespace

// Mid-swipe on the software renderer: the coral line runs between the lit discs, under them, and
// the preview shows the word on its plate. The picture is kept next to the test binary.
TEST_F(WheelTest, MidSwipeDrawsTheLineBetweenTheLitLetters) {
    ASSERT_TRUE(Graphics::Get().InitHeadless(720, 1280));
    Transform* canvas = GameObject::Find("Canvas")->transform();
    auto* bg = static_cast<RectTransform*>(CreateObject<RectTransform>("Background", canvas)->transform());
    bg->Stretch();
    bg->SetAsFirstSibling();
    bg->gameObject()->AddComponent<Image>()->sprite = Sprite::Load("game/background.svg");
    content::BuildShuffleButton(canvas);

    Load("CRUMBS");
    SwipeSlots({0, 1, 2});
    MoveTo(SlotScreen(2) + (SlotScreen(3) - SlotScreen(2)) * 0.55f);
    Graphics::Get().DrawFrame(Color::Hex(0x0e0a2c));
    EXPECT_TRUE(Graphics::Get().SaveScreenshot(std::string(ZC_WHEEL_SHOT_DIR) + "/wheel_mid_swipe.png"));

    // Halfway between two selected slots only the line is drawn: coral.
    const Rgb chord = PixelAt((SlotScreen(0) + SlotScreen(1)) * 0.5f);
    EXPECT_GT(chord.r, 200);
    EXPECT_LT(chord.g, 190);
    EXPECT_GT(chord.r - chord.b, 60);
    // An unselected disc stays cream (its top edge, clear of the letter).
    const Vec2 disc = SlotScreen(4) + Vec2(0, 40);
    const Rgb cream = PixelAt(disc);
    EXPECT_GT(cream.r, 220);
    EXPECT_GT(cream.g, 200);
    EXPECT_GT(cream.b, 160);
    Release();
    World::Get().Clear();
    Graphics::Get().Shutdown();
}
