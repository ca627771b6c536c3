/*
 * Sends taps, presses and drags through the event system and checks which button, if any, gets the
 * click. The tests place nodes by their centre in design units, with y growing downwards, run a
 * frame, then send pointer input at design points. Clicks land in local counters through onClick,
 * so a wrong target shows up as a wrong count. The table-driven tests call Reset and build a new
 * camera and canvas for each case.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace {
using namespace engine;

class EventSystemTest : public UiTest {
  protected:
    // A plain-colour button; clicks are counted in `out`.
    Button* MakeButton(Transform* parent, const std::string& name, float x, float y, int* out, float w = 200,
                       float h = 100) {
        RectTransform* rt = Node(parent, name, x, y, w, h);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        // The button keeps this pointer, so the counter must outlive the last tap sent to the
        // button.
        b->onClick.Add([out] { ++*out; });
        return b;
    }
};

TEST_F(EventSystemTest, TheTopMostTargetTakesThePressAndAnOverlayBlocks) {
    enum class Overlay { None, Blocking, PassThrough, HiddenButBlocking };
    struct Case {
        const char* name;
        Overlay overlay;
        int under, over;
    };
    const Case cases[] = {
        {"later sibling wins", Overlay::None, 0, 1},
        {"full-screen overlay swallows it", Overlay::Blocking, 0, 0},
        {"group that lets presses through", Overlay::PassThrough, 0, 1},
        {"transparent overlay still blocks", Overlay::HiddenButBlocking, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        CreateObject("Camera")->AddComponent<Camera>();
        RectTransform* canvas = MakeCanvas();
        int under = 0, over = 0;
        // Both buttons cover the same spot, so order alone decides: Over is the later sibling and
        // gets the tap when nothing blocks it.
        MakeButton(canvas, "Under", 360, 640, &under);
        MakeButton(canvas, "Over", 360, 640, &over);
        if (c.overlay != Overlay::None) {
            // Dim is created last, so it lies above both buttons. Its Image stops the tap even at
            // alpha 0; a CanvasGroup with blocksRaycasts off takes it out of the hit test.
            RectTransform* dim = Rt(CreateObject<RectTransform>("Dim", canvas));
            dim->Stretch();
            dim->gameObject()->AddComponent<Image>()->color =
                Color(0, 0, 0, c.overlay == Overlay::HiddenButBlocking ? 0.0f : 0.5f);
            if (c.overlay == Overlay::PassThrough)
                dim->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        }
        Frame();
        Tap(360, 640);
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(over, c.over);
    }
}

// High is created first, so by hierarchy order B would be on top; sorting order 5 against 0 puts A
// there instead.
TEST_F(EventSystemTest, CanvasSortOrderBeatsHierarchyOrder) {
    int high = 0, low = 0;
    MakeButton(MakeCanvas("High", 5), "A", 360, 640, &high);
    MakeButton(MakeCanvas("Low", 0), "B", 360, 640, &low);
    Frame();
    Tap(360, 640);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(EventSystem::Get().RaycastTop(Screen(360, 640))->name(), "A");
}

// The button covers x 260 to 460 and y 590 to 690, so (380, 650) is a second point inside it and
// (360, 900) lies outside.
TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool interactable, groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"inside, inside", {360, 640}, {380, 650}, true, true, 1},
        {"inside, released outside", {360, 640}, {360, 900}, true, true, 0},
        {"outside, released inside", {360, 900}, {360, 640}, true, true, 0},
        {"not interactable", {360, 640}, {360, 640}, false, true, 0},
        {"under a non-interactable group", {360, 640}, {360, 640}, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        CreateObject("Camera")->AddComponent<Camera>();
        RectTransform* canvas = MakeCanvas();
        RectTransform* panel = Node(canvas, "Panel", 360, 640, 720, 1280);
        panel->gameObject()->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        int clicks = 0;
        Button* b = MakeButton(panel, "Button", 360, 640, &clicks);
        b->interactable = c.interactable;
        Frame();
        Press(c.press.x, c.press.y);
        Release(c.release.x, c.release.y);
        EXPECT_EQ(clicks, c.clicks);
        // The button's own flag and the group's must both be on; the last two cases turn off one
        // each.
        EXPECT_EQ(b->IsInteractable(), c.interactable && c.groupInteractable);
    }
}

TEST_F(EventSystemTest, ADragInAScrollViewCancelsTheClickAndClippedItemsAreNotHit) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* view = Node(canvas, "View", 360, 640, 400, 300);
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Node(view, "Content", 200, 150, 400, 1000);
    // With the pivot on the top edge, y 0 puts that edge at the view's top, 640 - 150 = 490; x 200
    // is half the view's width.
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({200, 0});
    scroll->content = content;
    int first = 0, hidden = 0;
    MakeButton(content, "First", 200, 60, &first, 300, 80);
    MakeButton(content, "Hidden", 200, 500, &hidden, 300, 80);  // below the view
    Frame();
    // First sits at design y 490 + 60 = 550.
    Tap(360, 550);
    EXPECT_EQ(first, 1);
    // The pointer is released where it was pressed, so the end points alone would make a click;
    // moving 30 and then 50 units away in between makes it a drag.
    Press(360, 550);
    Move(360, 520);
    Move(360, 500);
    Release(360, 550);
    EXPECT_EQ(first, 1) << "a drag is not a click";
    // Hidden lies near design y 990, far outside the clip: a press there finds nothing.
    EXPECT_EQ(EventSystem::Get().RaycastTop(Screen(360, 990)), nullptr);
    Tap(360, 990);
    EXPECT_EQ(hidden, 0);
}

// A canvas with its own sorting (a dialog, a list item) still obeys the groups and masks above it.
TEST_F(EventSystemTest, ASortedNestedCanvasObeysGroupsAndMasksAbove) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = Node(canvas, "Panel", 360, 640, 720, 1280);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    RectTransform* view = Node(panel, "View", 360, 640, 300, 300);
    view->gameObject()->AddComponent<RectMask2D>();
    // Inner is centred on the view, so its top is at 640 - 450 = 190. The view spans y 490 to 790,
    // which holds Inside at 640 but not Clipped at 990.
    RectTransform* inner = Node(view, "Inner", 150, 150, 300, 900);
    auto* nested = inner->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 3;
    int inside = 0, clipped = 0;
    MakeButton(inner, "Inside", 150, 450, &inside, 100, 60);    // design (360, 640)
    MakeButton(inner, "Clipped", 150, 800, &clipped, 100, 60);  // design (360, 990), below the view
    Frame();
    Tap(360, 640);
    EXPECT_EQ(inside, 0) << "the group above lets presses through";
    group->blocksRaycasts = true;
    Tap(360, 640);
    Tap(360, 990);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(clipped, 0) << "masked by the view above the nested canvas";
}

}  // namespace
