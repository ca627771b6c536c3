#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace {
using namespace engine;

// A 300 x 300 view at the screen's centre (design y 490..790) over a 300 x 1000 content column.
// Like the engine model, a drag moves the content from where it crossed the drag threshold, so the
// first step of each drag below (at least 20 design pixels) doesn't move it.
class ScrollRectTest : public UiTest {
  protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = Node(MakeCanvas(), "View", 360, 640, 300, 300);
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = Node(view, "Content", 150, 150, 300, 1000);
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({150, 0});  // content top at the view's top
        scroll->content = content;
        Frame();
    }
    float Y() const { return content->anchoredPosition().y; }
    // Drags by dy design pixels (negative: finger up, content up) in `steps` frames, then holds.
    void Drag(float dy, int steps, int holdFrames = 0) {
        Press(360, 640);
        for (int i = 1; i <= steps; ++i) Move(360, 640 + dy * float(i) / float(steps));
        for (int i = 0; i < holdFrames; ++i) Frame();
    }
};

TEST_F(ScrollRectTest, ContentFollowsTheFingerAndStaysWhenReleasedAtRest) {
    Drag(-100, 5, 40);  // held still long enough for the speed to die down
    EXPECT_NEAR(Y(), 80, 0.5f);
    Release(360, 540);
    Frames(30);
    EXPECT_NEAR(Y(), 80, 1.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - Y() / 700.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AFlickCoastsAndSlowsToAStop) {
    Drag(-120, 3);
    const float atRelease = Y();
    Release(360, 520);
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100);
    Frames(10);
    EXPECT_GT(Y(), atRelease + 20) << "kept moving";
    EXPECT_LT(scroll->velocity().y, 0.9f * speed) << "slowing down";
    Frames(400);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Y(), 700 + 0.5f) << "never past the end for long";
}

TEST_F(ScrollRectTest, PulledPastTheEdgeItStretchesLessAndSpringsBack) {
    Drag(150, 5, 2);  // pull the top down
    EXPECT_LT(Y(), -10);
    EXPECT_GT(Y(), -150) << "rubber band: less than the finger moved";
    EXPECT_NEAR(Y(), -ScrollRect::RubberDelta(150 - 30, 300), 0.5f);
    Release(360, 790);
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(150, 5, 2);
    EXPECT_NEAR(Y(), 0, 0.01f);
    Release(360, 790);
    Drag(-2000, 4);
    EXPECT_NEAR(Y(), 700, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
    for (float v : {0.0f, 0.25f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), v, 1e-3f);
        EXPECT_NEAR(Y(), (1 - v) * 700, 0.02f);
    }
}

// One notch is 120 view units; the content glides there on the drag's inertia and stops at the edges.
TEST_F(ScrollRectTest, TheWheelOverTheListGlidesByNotchesAndStopsAtTheEdges) {
    Move(360, 640);
    Input::InjectScroll(-1);
    Frame();
    EXPECT_GT(Y(), 0);
    EXPECT_LT(Y(), 60) << "glides rather than jumps";
    Input::InjectScroll(-1);  // a second notch while the first still coasts adds to it
    Frames(300);
    EXPECT_NEAR(Y(), 240, 1.5f);
    Input::InjectScroll(-30);
    float most = 0;
    for (int i = 0; i < 300; ++i, Frame()) most = std::max(most, Y());
    EXPECT_NEAR(Y(), 700, 1.5f);
    EXPECT_LE(most, 700.5f) << "no overshoot past the end";
    Input::InjectScroll(30);
    Frames(300);
    EXPECT_NEAR(Y(), 0, 1.5f);
    // Off the list the wheel does nothing.
    Move(100, 100);
    Input::InjectScroll(-1);
    Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ListKeysMoveTheListUnderThePointerOrTheOneInSight) {
    struct Case {
        const char* name;
        float start;
        KeyCode key;
        float end;
    };
    const Case cases[] = {
        {"down one row", 0, KeyCode::Down, 120},       {"up at the top stays", 0, KeyCode::Up, 0},
        {"page down", 0, KeyCode::PageDown, 270},      {"page up", 400, KeyCode::PageUp, 130},
        {"end", 100, KeyCode::End, 700},               {"home", 600, KeyCode::Home, 0},
        {"page down near the end stops there", 600, KeyCode::PageDown, 700},
    };
    for (float px : {360.0f, 100.0f}) {  // over the list, then over nothing
        for (const Case& c : cases) {
            content->SetAnchoredPosition({150, c.start});
            scroll->StopMovement();
            Move(px, 640);
            Input::InjectKeyDown(c.key);
            Frames(300);
            EXPECT_NEAR(Y(), c.end, 1.5f) << c.name << " with the pointer at x " << px;
        }
    }
    // Something over the whole list (a dialog's dim) keeps the keys from it.
    RectTransform* cover = Node(MakeCanvas("Cover", 5), "Dim", 360, 640, 720, 1280);
    cover->gameObject()->AddComponent<Image>();
    content->SetAnchoredPosition({150, 0});
    Frame();
    Input::InjectKeyDown(KeyCode::End);
    Input::InjectScroll(-3);
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

}  // namespace
