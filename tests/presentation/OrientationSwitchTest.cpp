/*
 * Checks how the view and the layout change between portrait and a wide window, where wide means
 * an aspect above 4:3 on a screen that follows it. The first test covers the camera's view size,
 * the second the nodes an orientation switch moves, and the third the scale of a dialog too tall
 * for the wide area. Each sets the global screen size, runs frames where components need them, and
 * restores 720x1280 at the end so that later tests start in portrait.
 */
#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/OrientationSwitch.h"
#include "presentation/CCamera.h"

using namespace engine;
using presentation::OrientationSwitch;
using presentation::CCamera;
using presentation::UICamera;

namespace {
// The cast holds because the object is created with a RectTransform as its transform.
RectTransform* LayoutNode(const char* name, Transform* parent = nullptr) {
    return static_cast<RectTransform*>(CreateObject<RectTransform>(name, parent)->transform());
}
}  // namespace

TEST_F(EngineTest, AWideWindowShowsTheWideAreaWholeAndNoBars) {
    struct Case {
        int w, h;
        bool follow;
        bool wide;
        float ortho, virtualWidth, virtualHeight;
    };
    // The expected view follows from the side that is kept. At 1300x900 the width stays 1600, so
    // the height is 1600 * 900 / 1300 = 1107.7 and the orthographic size 1107.7 / 200 = 5.538. At
    // 1200x900 portrait keeps the height at 1280, so the width is 1280 * 1200 / 900 = 1706.7.
    const Case cases[] = {
        {1600, 900, true, true, 4.5f, 1600, 900},        // the wide design ratio
        {2560, 900, true, true, 4.5f, 2560, 900},        // wider: more at the sides
        {1300, 900, true, true, 5.538f, 1600, 1107.7f},  // just past 4:3: the width kept, more sky
        {1200, 900, true, false, 6.4f, 1706.7f, 1280},   // exactly 4:3 is not wide: portrait, letterboxed
        {1600, 900, false, false, 6.4f, 2275.6f, 1280},  // a screen without a wide layout stays portrait
        {720, 1280, true, false, 6.4f, 720, 1280},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        GameObject* go = CreateObject("Cam");
        go->AddComponent<Camera>();
        auto* cc = go->AddComponent<CCamera>();
        // Following is chosen after the camera was added, and the checks below run without a frame
        // in between, so the call itself must adapt the view.
        cc->SetFollowWide(c.follow);
        EXPECT_EQ(cc->wide, c.wide) << c.w << "x" << c.h;
        EXPECT_NEAR(go->GetComponent<Camera>()->orthographicSize, c.ortho, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(cc->virtualWidth, c.virtualWidth, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(cc->virtualHeight, c.virtualHeight, 0.5) << c.w << "x" << c.h;
        if (c.wide) {  // the whole window is the screen's: the bars have nothing to cover
            // The camera's own width and height are half extents in world units: at 1600x900 the
            // height is 4.5, and 4.5 * 200 = 900.
            EXPECT_FLOAT_EQ(cc->GetWidth() * 200, cc->virtualWidth);
            EXPECT_FLOAT_EQ(cc->GetHeight() * 200, cc->virtualHeight);
        }
        World::Get().Clear();
    }
    Screen::SetSize(720, 1280);
}

TEST_F(EngineTest, CrossingTheThresholdMovesTheSameNodesBothWays) {
    Screen::SetSize(720, 1280);
    RectTransform* canvas = LayoutNode("Canvas");
    canvas->SetSizeDelta({720, 1280});
    RectTransform* board = LayoutNode("Board", canvas);
    board->SetSizeDelta({660, 520});
    board->SetAnchoredPosition({0, 265});
    RectTransform* wheel = LayoutNode("Wheel", canvas);
    wheel->SetAnchoredPosition({360, -972});
    wheel->SetLocalScale(0.9f);
    RectTransform* gone = LayoutNode("Gone", canvas);

    // Only wide placements are handed over. The portrait ones have to come from the nodes as they
    // stand, which is why the nodes are placed before they are added.
    auto* layout = canvas->gameObject()->AddComponent<OrientationSwitch>();
    layout->Add(canvas, {{0, 0}, {1600, 900}, {1, 1, 1}});
    layout->Add(board, {{-340, -64}, {660, 520}, {1.25f, 1.25f, 1}});
    // A shift is relative to the portrait position: (360, -972) plus (900, 412) gives (1260, -560)
    // in a wide window.
    layout->AddShift(wheel, {900, 412});
    layout->AddShift(gone, {1, 1});
    std::vector<bool> told;
    layout->onChanged.Add([&](bool wide) { told.push_back(wide); });
    // The node dies while it is still registered, so every later switch has to pass over its
    // entry.
    Destroy(gone->gameObject());
    Frame();
    EXPECT_EQ(told, std::vector<bool>{false});  // the first frame places the screen once

    Screen::SetSize(1600, 900);
    Frame();
    // The second frame has no change to react to. A shift applied again would move the wheel past
    // 1260, and a repeated report would add to the list checked below.
    Frame();
    EXPECT_TRUE(layout->wide());
    EXPECT_EQ(canvas->sizeDelta(), (Vec2{1600, 900}));
    EXPECT_EQ(board->anchoredPosition(), (Vec2{-340, -64}));
    EXPECT_FLOAT_EQ(board->localScale().x, 1.25f);
    EXPECT_EQ(wheel->anchoredPosition(), (Vec2{1260, -560}));
    EXPECT_FLOAT_EQ(wheel->localScale().x, 0.9f);  // a shift keeps the scale

    Screen::SetSize(1400, 1000);  // still wide: nothing moves, nobody is told
    Frame();
    Screen::SetSize(720, 1280);
    Frame();
    // Three reports for the first placement and two crossings. The 1400x1000 window has an aspect
    // of 1.4, above 1.333, and adds none.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(canvas->sizeDelta(), (Vec2{720, 1280}));
    EXPECT_EQ(board->anchoredPosition(), (Vec2{0, 265}));
    EXPECT_FLOAT_EQ(board->localScale().x, 1);
    EXPECT_EQ(wheel->anchoredPosition(), (Vec2{360, -972}));
}

TEST_F(EngineTest, ADialogShrinksOnlyWhenAWideWindowIsTooShortForIt) {
    struct Case {
        int w, h;
        float cardHeight;
        float fit;
    };
    // A card needs its height plus 144 to fit. With 1200 that is 1344, so the scale is 900 / 1344
    // = 0.67, while 700 needs 844 and stays at 1. Portrait keeps 1 even though 1344 exceeds its
    // 1280.
    const Case cases[] = {
        {1600, 900, 1200, 900.0f / (1200 + 144)},  // too tall for the wide area
        {1600, 900, 700, 1},                       // fits as it is
        {720, 1280, 1200, 1},                      // portrait never changes
        {1600, 900, 1200, 1},                      // no wide layout on this screen (below)
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Screen::SetSize(c.w, c.h);
        GameObject* cam = CreateObject("Cam");
        cam->AddComponent<Camera>();
        // The last case has the same window and card as the first, so only this switch can account
        // for the different result.
        cam->AddComponent<UICamera>()->SetFollowWide(i != 3);
        RectTransform* root = LayoutNode("Dialog");
        root->gameObject()->AddComponent<Canvas>();
        RectTransform* card = LayoutNode("Card", root);
        card->SetSizeDelta({600, c.cardHeight});
        root->gameObject()->AddComponent<presentation::DialogFit>()->card = card;
        Frame();
        // The root is a canvas that already carries the world scale, so the fit has to multiply
        // that scale and not replace it.
        EXPECT_NEAR(root->localScale().x, Canvas::kWorldScale * c.fit, 1e-6) << i;
        World::Get().Clear();
    }
    Screen::SetSize(720, 1280);
}
