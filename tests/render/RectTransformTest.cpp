/*
 * Checks how anchors, pivot, size delta and anchored position combine into a child's rect, and how
 * that rect maps to design and screen points. The first two tests build bare rects and read sizes
 * and world corners straight after the setters, without running a frame. The last one places a box
 * under a canvas and goes through the camera. Corner 0 is the bottom-left and corner 2 the
 * top-right.
 */
#include "UiFixture.h"

namespace {
using namespace engine;

class RectTransformTest : public UiTest {};

// A 400 x 200 parent with its pivot in the middle; each case places a child and checks its rect.
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vec2 size;       // expected
        Vec2 minCorner;  // expected, in the parent's space
    };
    // Size is the anchor span plus sizeDelta, and the pivot lands at the anchor point plus
    // anchoredPosition. For the bottom stretch the span is 400 x 0, so the size is 400 x 30; the
    // pivot sits at (0, -100 + 5), and half the width to its left gives the corner (-200, -95).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {100, 50}, {-50, -25}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {100, 50},
         {10, -20},
         {100, 50},
         {-190, 30}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {360, 180}, {-180, -90}},
        {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {400, 30}, {-200, -95}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {80, 80},
         {-10, 0},
         {80, 80},
         {110, -40}},
    };
    RectTransform* parent = Rt(CreateObject<RectTransform>("Parent"));
    parent->SetSizeDelta({400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Rt(CreateObject<RectTransform>(c.name, parent));
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_NEAR(rt->size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(rt->size().y, c.size.y, 1e-3f);
        Vec2 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.minCorner.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.minCorner.y, 1e-3f);
        // The position must read back as written, whatever the anchors and pivot.
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoringWhenTheParentResizes) {
    RectTransform* parent = Rt(CreateObject<RectTransform>("Parent"));
    parent->SetSizeDelta({400, 200});
    RectTransform* corner = Rt(CreateObject<RectTransform>("Corner", parent));
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 50});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = Rt(CreateObject<RectTransform>("Fill", parent));
    fill->Stretch(10, 10, 10, 10);

    // The children are not touched after this. The parent now reaches 300 right and 150 up from
    // its centre, and the fill measures 600 - 20 by 300 - 20.
    parent->SetSizeDelta({600, 300});
    Vec2 c[4];
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 290, 1e-3f);  // top-right stays 10 inside the new top-right
    EXPECT_NEAR(c[2].y, 140, 1e-3f);
    EXPECT_NEAR(fill->size().x, 580, 1e-3f);
    EXPECT_NEAR(fill->size().y, 280, 1e-3f);
    fill->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, -290, 1e-3f);
    EXPECT_NEAR(c[0].y, -140, 1e-3f);
}

TEST_F(RectTransformTest, WorldCenterAndScreenHitsFollowTheCanvasScale) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* box = Node(canvas, "Box", 100, 200, 80, 40);  // design pixels from the top-left
    box->SetPivot({0, 0});                                       // the pivot must not move the tap point
    const Vec2 centre = box->WorldCenter();
    const Vec2 design = Camera::WorldToDesign(centre);
    EXPECT_NEAR(design.x, 100 + 40, 1e-3f);  // pivot moved the rect right and up by half its size
    EXPECT_NEAR(design.y, 200 - 20, 1e-3f);
    EXPECT_TRUE(box->ContainsScreenPoint(Screen(140, 180)));
    // The box now spans design x 100 to 180, so 90 lies 10 pixels outside its left edge.
    EXPECT_FALSE(box->ContainsScreenPoint(Screen(90, 180)));
}

}  // namespace
