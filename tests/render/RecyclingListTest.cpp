#include <map>
#include <set>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

namespace {
using namespace engine;

// A 300 x 300 view at the screen's centre over a list of 100-unit items: three in sight at a time.
class RecyclingListTest : public UiTest {
  protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RecyclingList* list = nullptr;
    std::vector<std::pair<int, GameObject*>> binds;

    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = Node(MakeCanvas(), "View", 360, 640, 300, 300);
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = Node(view, "Content", 150, 150, 300, 300);
        scroll->content = content;
        list = view->gameObject()->AddComponent<RecyclingList>();
        list->itemSize = 100;
        list->createView = [](Transform* parent) { return CreateObject<RectTransform>("Item", parent); };
        list->bindView = [this](int i, GameObject* view) {
            binds.emplace_back(i, view);
            view->SetName("Item " + std::to_string(i));
        };
    }
    float Offset() const { return content->anchoredPosition().y; }
    // Every item that meets the view has a view, at its own place, and nothing else is bound.
    void ExpectViewsMatchWhatIsInSight() const {
        const float off = Offset();
        for (int i = 0; i < list->itemCount(); ++i) {
            const float top = float(i) * 100, bottom = top + 100;
            const bool inSight = bottom > off && top < off + 300;
            GameObject* view = list->ViewAt(i);
            if (inSight) {
                ASSERT_NE(view, nullptr) << "item " << i << " at offset " << off;
                EXPECT_TRUE(view->activeSelf());
                EXPECT_EQ(view->name(), "Item " + std::to_string(i));
                EXPECT_NEAR(Rt(view)->anchoredPosition().y, -top, 1e-3f);
            }
            if (i < list->firstBound() - 1 || i > list->lastBound()) {
                EXPECT_EQ(view, nullptr) << i;
            }
        }
    }
};

TEST_F(RecyclingListTest, ScrollingThroughSeventyOneItemsReusesAScreenfulOfViews) {
    list->SetItemCount(71);
    Frame();
    EXPECT_EQ(content->rect().height, 7100);
    EXPECT_EQ(list->firstBound(), 0);
    EXPECT_EQ(list->lastBound(), 4);  // three in sight and one beyond the bottom edge
    ExpectViewsMatchWhatIsInSight();

    std::set<int> seen;
    std::map<GameObject*, std::set<int>> itemsPerView;
    for (float v = 1; v >= 0; v -= 0.01f) {
        scroll->SetVerticalNormalizedPosition(std::max(v, 0.0f));
        Frame();
        ExpectViewsMatchWhatIsInSight();
        for (auto [i, view] : binds) {
            seen.insert(i);
            itemsPerView[view].insert(i);
        }
        binds.clear();
        ASSERT_LE(list->createdViews(), 6);
    }
    EXPECT_EQ(seen.size(), 71u) << "every item was shown";
    EXPECT_LE(itemsPerView.size(), 6u);
    for (auto& [view, items] : itemsPerView) EXPECT_GT(items.size(), 5u) << "views are reused";
}

TEST_F(RecyclingListTest, BindingFollowsAFingerDrag) {
    list->SetItemCount(71);
    Frame();
    binds.clear();
    Press(360, 740);
    for (int i = 1; i <= 10; ++i) Move(360, 740 - 30.0f * float(i));
    ExpectViewsMatchWhatIsInSight();
    EXPECT_GT(Offset(), 200);
    ASSERT_FALSE(binds.empty());
    // Dragging up brings later items in: they are bound in order as they arrive.
    for (size_t k = 1; k < binds.size(); ++k) EXPECT_GT(binds[k].first, binds[k - 1].first);
    Release(360, 440);
    for (int f = 0; f < 60; ++f) {
        Frame();
        ExpectViewsMatchWhatIsInSight();
    }
}

TEST_F(RecyclingListTest, ScrollToIndexAlignsAndStaysInRange) {
    list->SetItemCount(71);
    list->ScrollToIndex(10, 1);  // item 10's bottom at the view's bottom
    EXPECT_NEAR(Offset(), 800, 1e-2f);
    ExpectViewsMatchWhatIsInSight();
    list->ScrollToIndex(10, 0);
    EXPECT_NEAR(Offset(), 1000, 1e-2f);
    list->ScrollToIndex(-3, 1);
    EXPECT_NEAR(Offset(), 0, 1e-2f);
    list->ScrollToIndex(70, 0);
    EXPECT_NEAR(Offset(), 6800, 1e-2f) << "the end of the list stays at the view's end";
    ExpectViewsMatchWhatIsInSight();
}

TEST_F(RecyclingListTest, ANewCountOrNewDataRebindsWhatIsInSight) {
    list->SetItemCount(71);
    list->ScrollToIndex(30);
    binds.clear();
    list->RefreshVisible();
    EXPECT_EQ(binds.size(), 5u);  // one above, three in sight, one below

    list->SetItemCount(2);
    EXPECT_NEAR(Offset(), 0, 1e-2f) << "the old position no longer fits";
    EXPECT_EQ(list->lastBound(), 2);
    ExpectViewsMatchWhatIsInSight();
    int active = 0;
    for (Transform* child : content->children()) active += child->gameObject()->activeSelf();
    EXPECT_EQ(active, 2);

    list->SetItemCount(0);
    EXPECT_EQ(list->firstBound(), list->lastBound());
    EXPECT_EQ(list->ViewAt(0), nullptr);
}

TEST_F(RecyclingListTest, AViewDestroyedFromOutsideIsReplaced) {
    list->SetItemCount(71);
    Frame();
    GameObject* first = list->ViewAt(0);
    Destroy(first);
    Frame();
    Frame();
    ASSERT_NE(list->ViewAt(0), nullptr);
    ExpectViewsMatchWhatIsInSight();
}

TEST_F(RecyclingListTest, HorizontalListsRunLeftToRight) {
    scroll->horizontal = true;
    scroll->vertical = false;
    list->axis = RecyclingList::Axis::Horizontal;
    list->itemSize = 120;
    list->spacing = 10;
    list->SetItemCount(10);
    EXPECT_NEAR(content->rect().width, 10 * 120 + 9 * 10, 1e-3f);
    EXPECT_EQ(list->lastBound(), 4);  // 0, 1 and 2 in sight (260..380 overlaps), one beyond
    EXPECT_NEAR(Rt(list->ViewAt(2))->anchoredPosition().x, 260, 1e-3f);
    list->ScrollToIndex(9, 1);
    EXPECT_NEAR(content->anchoredPosition().x, -(1290 - 300), 1e-2f);
    EXPECT_EQ(list->lastBound(), 10);
    EXPECT_NE(list->ViewAt(9), nullptr);
}

}  // namespace

namespace {
// Two items a line: item i in line i / 2, left or right half; switching back to one a line keeps the
// scroll position where it still fits and places every view again.
TEST_F(RecyclingListTest, ColumnsShareALineAndASwitchRelaysTheList) {
    list->columns = 2;
    list->SetItemCount(71);  // 36 lines, the last one half full
    Frame();
    EXPECT_EQ(content->rect().height, 3600);
    EXPECT_EQ(list->firstBound(), 0);
    EXPECT_EQ(list->lastBound(), 8);  // three lines in sight and one beyond
    for (int i : {0, 1, 6, 7}) {
        GameObject* view = list->ViewAt(i);
        ASSERT_NE(view, nullptr) << i;
        EXPECT_NEAR(Rt(view)->anchoredPosition().y, -float(i / 2) * 100, 1e-3f) << i;
        EXPECT_FLOAT_EQ(Rt(view)->rect().width, 150) << i;
        EXPECT_FLOAT_EQ(Rt(view)->anchorMin().x, i % 2 == 0 ? 0.0f : 0.5f) << i;
    }
    list->ScrollToIndex(70);  // the last item's line ends the list
    Frame();
    EXPECT_NEAR(Offset(), 3600 - 300, 1e-2f);
    EXPECT_EQ(list->lastBound(), 71);

    list->columns = 1;
    Frame();
    EXPECT_EQ(content->rect().height, 7100);
    EXPECT_NEAR(Offset(), 3300, 1e-2f);  // kept: it still fits
    ExpectViewsMatchWhatIsInSight();
    EXPECT_FLOAT_EQ(Rt(list->ViewAt(33))->rect().width, 300);
}
}  // namespace
