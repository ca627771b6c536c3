/*
 * Checks paging in a scroll view, first the arithmetic and then a live pager. Page points spread
 * evenly from 0 to 1, and a release position is turned into a page by nearness after a slow swipe
 * or by direction after a flick. The live tests build five pages, let a frame pass and initialise
 * the pager, then follow its index, its change events, the scroll position and the scale of each
 * page.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "progress/Pages.h"
#include "progress/ScrollRect.h"
#include "tests/render/UiFixture.h"

using progress::Pages;

TEST(PagesTest, PointsAndTheSlowSwipeChoice) {
    EXPECT_EQ(Pages::Points(5), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    // A single page has no spacing to divide by, so it gets the one point 0.
    EXPECT_EQ(Pages::Points(1), (std::vector<float>{0}));
    EXPECT_TRUE(Pages::Points(0).empty());

    const std::vector<float> five = Pages::Points(5);
    struct Case {
        float position;
        int page;
    };
    // 0.625 lies exactly halfway between the points 0.5 and 0.75, and the tie goes to the lower
    // page. Positions outside 0 to 1 end on the first or last page.
    const Case cases[] = {{0.6f, 2}, {0.625f, 2}, {0.63f, 3}, {-0.2f, 0}, {1.3f, 4}, {0.1f, 0}};
    for (const Case& c : cases) EXPECT_EQ(Pages::Nearest(five, c.position), c.page) << c.position;
}

TEST(PagesTest, AFlickGoesOnUnlessTheViewIsWithinAFifthOfItsPage) {
    const std::vector<float> five = Pages::Points(5);
    struct Case {
        int index, direction;
        float position;
        int page;
    };
    // Points are 0.25 apart, so a fifth of a page is 0.05. From page 1 at 0.25, a forward flick
    // released at 0.3 has gone far enough, while one at 0.26 has moved just 0.01 and stays.
    const Case cases[] = {
        {1, +1, 0.3f, 2},    // past a fifth of a page: on to the next, though page 1 is nearer
        {1, +1, 0.26f, 1},   // within a fifth of page 1: stays
        {1, +1, 0.2f, 1},    // not moved forward at all
        {3, -1, 0.7f, 2},    // backwards
        {3, -1, 0.74f, 3},
        {4, +1, 1.0f, 4},    // nowhere further to go
        {0, -1, -0.05f, 0},
        {1, +1, 0.8f, 4},    // coasted a long way: the first page beyond the position
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pages::ForFastSwipe(five, c.index, c.direction, c.position), c.page)
            << c.index << " " << c.direction << " " << c.position;
    // A single page stays on page 0 whichever way it is flicked.
    const std::vector<float> one = Pages::Points(1);
    // With one point there is no neighbour to measure a fifth against or to move on to.
    EXPECT_EQ(Pages::ForFastSwipe(one, 0, +1, 0.4f), 0);
    EXPECT_EQ(Pages::ForFastSwipe(one, 0, -1, -0.4f), 0);
}

TEST(PagesTest, ATapOnAStripChoosesThePageUnderIt) {
    // Each button is 300 / 3 = 100 wide, so a tap at 250 falls in the third, index 2.
    EXPECT_EQ(progress::ScrollView::PageForTap(250, 300, 3), 2);  // the third of three buttons
    EXPECT_EQ(progress::ScrollView::PageForTap(10, 300, 3), 0);
    EXPECT_EQ(progress::ScrollView::PageForTap(150, 300, 3), 1);
}

namespace {
using namespace engine;

// Five 400-wide pages in a 400-wide horizontal view.
class PagerTest : public UiTest {
  protected:
    progress::ScrollRect* pager = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = Node(MakeCanvas(), "View", 360, 640, 400, 300);
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        // The content is 2000 wide in a 400 wide view, which leaves 1600 to scroll. One page is
        // 400 / 1600 = 0.25 of that, matching the points for five pages.
        content = Node(view, "Content", 1000, 150, 2000, 300);
        for (int i = 0; i < 5; ++i) Node(content, "Page" + std::to_string(i), 200 + 400.0f * float(i), 150, 400, 300);
        scroll->content = content;
        // The pager shares the object with the engine's scroll view, which already has its content
        // at this point.
        pager = view->gameObject()->AddComponent<progress::ScrollRect>();
        pager->scaleItem.enabled = true;
        pager->onPageChanged.Add([this](int page) { changes.push_back(page); });
        Frame();
        pager->OnInit();
    }
};

TEST_F(PagerTest, PageChangesClampGlideAndScaleTheCurrentPage) {
    ASSERT_EQ(pager->screens, 5);
    pager->MoveToPage(-1);
    EXPECT_EQ(pager->index, 0);
    pager->MoveToPage(5);
    EXPECT_EQ(pager->index, 4);
    // Listeners receive the clamped page, not the -1 or 5 that was asked for.
    EXPECT_EQ(changes, (std::vector<int>{0, 4}));

    pager->SetPage(2);
    // Setting a page jumps, so one frame is enough, whereas moving to a page glides and is given
    // 120 frames below.
    Frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(content->GetChild(i)->localScale().x, i == 2 ? 1.2f : 1.0f) << i;
    auto* scroll = pager->gameObject()->GetComponent<engine::ScrollRect>();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-3f);

    pager->MoveToPage(3);
    Frames(120);
    EXPECT_FALSE(pager->lerp);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 0.01f);
    // Page 2 must have shrunk back to 1 while page 3 grew to 1.2.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(content->GetChild(i)->localScale().x, i == 3 ? 1.2f : 1.0f, 1e-3f) << i;
}
}  // namespace
