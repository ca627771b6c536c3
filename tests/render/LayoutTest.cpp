#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"

namespace {
using namespace engine;

class LayoutTest : public UiTest {
  protected:
    RectTransform* parent = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        parent = Rt(CreateObject<RectTransform>("Parent"));
        parent->SetSizeDelta({200, 400});
    }
    RectTransform* Child(const std::string& name, Vec2 size) {
        RectTransform* rt = Rt(CreateObject<RectTransform>(name, parent));
        rt->SetSizeDelta(size);
        return rt;
    }
    static Vec2 Centre(RectTransform* rt) { return rt->WorldCenter(); }
};

// As a macro it reports a failure at the caller's line, with the caller's expression for rt. It
// needs the fixture's Centre in scope.
#define EXPECT_AT(rt, cx, cy)                        \
    do {                                             \
        EXPECT_NEAR(Centre(rt).x, cx, 1e-3f) << #rt; \
        EXPECT_NEAR(Centre(rt).y, cy, 1e-3f) << #rt; \
    } while (0)

TEST_F(LayoutTest, VerticalGroupStacksFromThePaddedTopAndAligns) {
    auto* group = parent->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The third value pads the top and the fourth the bottom. A is centred at 200 - 20 - 15 = 165,
    // B at 165 - 15 - 5 - 20 = 125 and C at 125 - 20 - 5 - 10 = 90.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childAlignment = TextAnchor::UpperCenter;
    RectTransform* a = Child("A", {50, 30});
    RectTransform* b = Child("B", {80, 40});
    RectTransform* hidden = Child("Hidden", {60, 60});
    hidden->gameObject()->SetActive(false);  // inactive children take no room
    RectTransform* c = Child("C", {60, 20});
    LayoutRebuilder::ForceRebuild(parent);
    // Parent spans y -200..200; content starts 20 below the top.
    EXPECT_AT(a, 0, 165);
    EXPECT_AT(b, 0, 125);
    EXPECT_AT(c, 0, 90);

    group->childAlignment = TextAnchor::LowerRight;
    LayoutRebuilder::ForceRebuild(parent);
    // The stack now rests on the bottom edge, where the padding is 0, so A is counted upwards past
    // C, B and two gaps.
    EXPECT_AT(c, 100 - 10 - 30, -200 + 10);
    EXPECT_AT(a, 100 - 10 - 25, -200 + 20 + 5 + 40 + 5 + 15);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareWidthByFlexibility) {
    parent->SetSizeDelta({300, 100});
    auto* group = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = true;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = Child("K" + std::to_string(i), {10, 10});
        auto* e = kids[i]->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = 50;
        if (i == 1) e->flexibleWidth = 1;
    }
    // The preferred widths take 150 of 300. K1 alone has a flexible share, so it gets the other
    // 150 and ends at 200.
    LayoutRebuilder::ForceRebuild(parent);
    EXPECT_NEAR(kids[0]->size().x, 50, 1e-3f);
    EXPECT_NEAR(kids[1]->size().x, 200, 1e-3f);
    EXPECT_NEAR(kids[2]->size().x, 50, 1e-3f);
    EXPECT_NEAR(kids[1]->size().y, 100, 1e-3f);
    EXPECT_AT(kids[2], 150 - 25, 0);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    parent->SetSizeDelta({200, 200});
    auto* grid = parent->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {40, 40};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = Child("C" + std::to_string(i), {7, 7});
    // One step is cell plus gap, 50. The first centre is 20 in from the left and top edges, (-80,
    // 80); C4 opens the third row at 80 - 2 * 50 = -20.
    LayoutRebuilder::ForceRebuild(parent);
    EXPECT_AT(cells[0], -80, 80);
    EXPECT_AT(cells[1], -30, 80);
    EXPECT_AT(cells[2], -80, 30);
    EXPECT_AT(cells[4], -80, -20);
    EXPECT_NEAR(cells[3]->size().x, 40, 1e-3f);

    // Only the filling order flips: the columns stay at x -80 and -30, and C0 takes the right one.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::ForceRebuild(parent);
    EXPECT_AT(cells[0], -30, 80);
    EXPECT_AT(cells[1], -80, 80);
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredHeight) {
    auto* group = parent->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 8, 12};
    group->spacing = 4;
    parent->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) Child(Cat("R", i), {100, 30});
    LayoutRebuilder::ForceRebuild(parent);
    EXPECT_NEAR(parent->size().y, 8 + 12 + 5 * 30 + 4 * 4, 1e-3f);
    EXPECT_NEAR(parent->size().x, 200, 1e-3f);  // horizontal left alone
}

}  // namespace
