#include <cmath>
#include <functional>
#include <utility>

#include "WheelFixture.h"
#include "core/Prefs.h"
#include "core/WheelMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using core::WheelMath::SeededOrder;

namespace {
float AngleOf(Vec2 p) {
    float a = std::atan2(p.y, p.x) / kDeg2Rad;
    return a < 0 ? a + 360 : a;
}
}  // namespace

TEST_F(WheelTest, FiveLettersSitOnTheCircleFromTheTopCounterClockwise) {
    Load("CRUMB");
    ASSERT_EQ(pan->numLetters, 5);
    const float expected[] = {90, 162, 234, 306, 18};
    const Vec3 centre = pan->centerPoint->position();
    for (int j = 0; j < 5; ++j) {
        const Vec3 local = pan->letterLocalPositions[j];
        EXPECT_NEAR(local.xy().Length(), 80, 1e-3) << j;
        EXPECT_NEAR(AngleOf(local.xy()), expected[j], 1e-3) << j;
        // The wheel's scale maps the circle to 190 design px; the swipe sees the same slots.
        EXPECT_NEAR(Vec3::Distance(pan->letterPositions[j], centre), 1.90f, 1e-3) << j;
        EXPECT_NEAR(AngleOf((pan->letterPositions[j] - centre).xy()), expected[j], 1e-2) << j;
    }
    EXPECT_EQ(line->letterPositions, pan->letterPositions);
    // Letter i stands in the slot whose order entry is i, tilted by at most 10 degrees.
    for (int j = 0; j < 5; ++j) {
        Transform* letter = pan->Letters()[pan->indexes[j]]->transform();
        EXPECT_NEAR(Vec3::Distance(letter->localPosition(), pan->letterLocalPositions[j]), 0, 1e-4) << j;
        EXPECT_GE(letter->localRotation(), -10);
        EXPECT_LE(letter->localRotation(), 9);
    }
    EXPECT_EQ(preview->word, board::DecodeUtf8(LettersOf({0, 1, 2, 3, 4})));
    EXPECT_EQ(pan->panWord, LettersOf({0, 1, 2, 3, 4}));
}

TEST_F(WheelTest, SwipeExtendsAndStepsBackOnlyOntoTheSecondToLastSlot) {
    struct Case {
        const char* name;
        std::vector<int> path;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"back onto B removes C", {0, 1, 2, 1}, {0, 1}},
        {"back onto A from B removes B", {0, 1, 0}, {0}},
        {"onto A from C changes nothing", {0, 1, 2, 0}, {0, 1, 2}},
        {"a slot joins only once", {0, 1, 2, 3, 1}, {0, 1, 2, 3}},
        {"back twice", {0, 1, 2, 1, 0}, {0}},
    };
    Load("CRUMB");
    for (const Case& c : cases) {
        judged.clear();
        SwipeSlots(c.path);
        EXPECT_EQ(line->currentIndexes, c.selected) << c.name;
        EXPECT_EQ(preview->GetText(), LettersOf(c.selected)) << c.name;
        EXPECT_TRUE(preview->IsShown()) << c.name;
        // The discs of the selection are lit.
        for (int j = 0; j < 5; ++j) {
            const bool lit = std::find(c.selected.begin(), c.selected.end(), j) != c.selected.end();
            EXPECT_EQ(pan->Letters()[pan->indexes[j]]->selected(), lit) << c.name << " slot " << j;
        }
        Release();
        EXPECT_EQ(judged, std::vector<std::string>{LettersOf(c.selected)}) << c.name;
        EXPECT_TRUE(line->currentIndexes.empty());
        EXPECT_TRUE(line->lineRenderer->positions.empty());
        EXPECT_EQ(preview->GetText(), LettersOf(c.selected)) << "kept for the verdict: " << c.name;
    }
}

TEST_F(WheelTest, LineTrailsTheFingerThroughTheSelectedSlots) {
    Load("CRUMB");
    const Vec2 a = SlotScreen(0), b = SlotScreen(1);
    Press(a);
    // One letter: the line runs from it to the finger.
    ASSERT_EQ(line->points.size(), 2u);
    MoveTo(b);
    // Two letters with the finger on the last one: only the letters.
    EXPECT_EQ(line->points, (std::vector<Vec3>{pan->letterPositions[0], pan->letterPositions[1]}));
    // Away from the last letter's hit circle, the finger trails again.
    MoveTo(b + (b - a) * 0.5f);
    ASSERT_EQ(line->points.size(), 3u);
    EXPECT_NEAR(Vec3::Distance(line->points[2], line->mousePoint), 0, 1e-5);
    const auto& drawn = line->lineRenderer->positions;
    ASSERT_GT(drawn.size(), 3u);
    EXPECT_NEAR(Vec3::Distance(drawn.front(), pan->letterPositions[0]), 0, 1e-4);
    EXPECT_NEAR(Vec3::Distance(drawn.back(), line->mousePoint), 0, 1e-4);
    EXPECT_EQ(line->glowRenderer->positions, drawn);
}

TEST_F(WheelTest, ReleaseWithNothingSelectedJudgesTheEmptyText) {
    Load("CRUMB");
    Press(ScreenOf(pan->centerPoint->position()));
    EXPECT_TRUE(line->isDragging);
    EXPECT_FALSE(preview->IsShown()) << "an empty preview stays hidden";
    Release();
    EXPECT_EQ(judged, std::vector<std::string>{""});
    EXPECT_FALSE(line->isDragging);
    EXPECT_EQ(preview->GetText(), "");
}

TEST_F(WheelTest, APressAndReleaseInOneFrameAfterASwipeLeavesNoPlate) {
    Load("CRUMB");
    SwipeSlots({0, 1, 2});
    Release();
    ASSERT_EQ(judged.size(), 1u);
    // Off the wheel (the background, shuffle or hint): down and up arrive in the same frame.
    const engine::Vec2 off = ScreenOf(pan->centerPoint->position()) + engine::Vec2{0, 400};
    engine::Input::InjectPointerDown(off);
    engine::Input::InjectPointerUp(off);
    InputFrame();
    EXPECT_EQ(preview->GetText(), "");
    EXPECT_FALSE(preview->IsShown());
    EXPECT_FALSE(line->isDragging);
}

TEST_F(WheelTest, InputIsIgnoredWhileADialogOrTheSocialPanelShows) {
    Load("CRUMB");
    bool& dialog = fakes.dialogs->showing;
    bool& social = fakes.dialogs->social;
    dialog = true;
    SwipeSlots({0, 1});
    Release();
    EXPECT_TRUE(line->currentIndexes.empty());
    EXPECT_TRUE(judged.empty());

    dialog = false;
    SwipeSlots({0, 1});
    social = true;  // opens mid-swipe: the swipe ends unjudged and its plate goes
    Release();
    EXPECT_TRUE(judged.empty());
    EXPECT_TRUE(line->currentIndexes.empty());
    EXPECT_FALSE(preview->IsShown());

    // A finger that went down under the panel is ignored until it lifts, even once it is gone.
    Press(SlotScreen(0));
    social = false;
    Release();
    EXPECT_TRUE(judged.empty());
}

TEST_F(WheelTest, RightToLeftPreviewShowsTheSlotsInReverse) {
    auto* config = CreateObject("Config")->AddComponent<net::ConfigManager>();
    config->config.isWordRightToLeft = true;
    preview->config = &config->config;
    Load("CRUMB");
    SwipeSlots({0, 1, 2});
    EXPECT_EQ(preview->GetText(), LettersOf({2, 1, 0}));
    Release();
    EXPECT_EQ(judged, std::vector<std::string>{LettersOf({2, 1, 0})});
}

TEST_F(WheelTest, FirstOrderIsSeededByLevelIndexAndAStoredOrderMustFit) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        std::vector<int> expected;
    };
    const int level = 7;
    const std::vector<int> seeded = SeededOrder(5, level);
    const Case cases[] = {
        {"first visit", nullptr, seeded},
        {"wrong length", "1|0", seeded},
        {"repeated entry", "0|0|1|2|3", seeded},
        {"entry outside the word", "9|1|2|3|4", seeded},
        {"not a list", "a|b|c|d|e", seeded},
        {"a fitting stored order", "4|3|2|1|0", {4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored) {
            core::Prefs::SetPanWordIndexes(0, 0, level, {});
            PlayerPrefs::SetString(core::PrefKeys::PerLevel(core::PrefKeys::kPanWordIndexesPrefix, 0, 0, level), c.stored);
        }
        Load("CRUMB", level);
        EXPECT_EQ(pan->indexes, c.expected) << c.name;
        EXPECT_EQ(core::Prefs::GetPanWordIndexes(0, 0, level), c.expected) << c.name << ": stored again";
    }
    // The first order depends only on the level index and the letter count.
    for (int n = 2; n <= 8; ++n) EXPECT_EQ(SeededOrder(n, 3), SeededOrder(n, 3));
    EXPECT_TRUE(core::WheelMath::IsOrderOf(SeededOrder(8, 3), 8));
}

TEST_F(WheelTest, ShuffleGivesANewStoredOrderAndMovesTheLetters) {
    Load("CRUMB");
    for (int round = 0; round < 5; ++round) {
        const std::vector<int> before = pan->indexes;
        pan->Shuffle();
        EXPECT_NE(pan->indexes, before);
        EXPECT_TRUE(core::WheelMath::IsOrderOf(pan->indexes, 5));
        EXPECT_EQ(core::Prefs::GetPanWordIndexes(0, 0, 0), pan->indexes);
        EXPECT_EQ(pan->panWord, LettersOf({0, 1, 2, 3, 4}));
        EXPECT_EQ(preview->word, board::DecodeUtf8(pan->panWord));
        Frames(15);  // 0.25 s: the 0.15 s glide is over
        for (int j = 0; j < 5; ++j) {
            Transform* letter = pan->Letters()[pan->indexes[j]]->transform();
            EXPECT_NEAR(Vec3::Distance(letter->localPosition(), pan->letterLocalPositions[j]), 0, 1e-3);
        }
    }
    // The next visit keeps the shuffled order.
    const std::vector<int> shuffled = pan->indexes;
    Load("CRUMB");
    EXPECT_EQ(pan->indexes, shuffled);

    // A single letter has no other order.
    Load("A", 1);
    pan->Shuffle();
    EXPECT_EQ(pan->indexes, std::vector<int>{0});
}

TEST_F(WheelTest, PreviewSizesItsPlateShowsVerdictsAndFades) {
    Load("CRUMB");
    SwipeSlots({0, 1, 2});
    auto* text = preview->text.Get();
    EXPECT_NEAR(preview->backgroundRT->size().x, text->preferredWidth() + 150, 1e-3);
    EXPECT_GT(text->preferredWidth(), 0);
    Release();

    auto* p = preview;
    const std::pair<std::function<void()>, int> verdicts[] = {{[p] { p->SetAnswerColor(); }, 1},
                                                             {[p] { p->SetWrongColor(); }, 2},
                                                             {[p] { p->SetExistColor(); }, 3},
                                                             {[p] { p->SetValidColor(); }, 4},
                                                             {[p] { p->SetDefaultColor(); }, 0}};
    for (const auto& [set, picture] : verdicts) {
        set();
        EXPECT_TRUE(preview->BackImage->sprite == preview->sprites[picture]) << picture;
    }

    preview->SetWrongColor();
    preview->FadeOut();
    Frames(12);  // 0.2 s
    EXPECT_GT(preview->Opacity(), 0.05f);
    EXPECT_LT(preview->Opacity(), 0.95f);
    Frames(20);
    EXPECT_FLOAT_EQ(preview->Opacity(), 0);

    // The next press brings it back at once, plain, and stops a running fade.
    preview->FadeOut();
    Frames(5);
    Press(SlotScreen(3));
    EXPECT_FLOAT_EQ(preview->Opacity(), 1);
    EXPECT_TRUE(preview->BackImage->sprite == preview->sprites[0]);
    EXPECT_EQ(preview->GetText(), LettersOf({3}));
    Frames(30);
    EXPECT_FLOAT_EQ(preview->Opacity(), 1);
    Release();
}

// The finger's whole path between samples counts, on the whole drawn disc, whatever the frame rate.
TEST_F(WheelTest, SwipeTakesTheDrawnDiscAndThePathBetweenSamples) {
    Load("CRUMB");
    const Vec3 w0 = pan->letterPositions[0];
    const float rScreen = Vec2::Distance(ScreenOf(w0), ScreenOf(w0 + Vec3(line->letterRadius, 0, 0)));
    // The disc drawn 53 design px wide in radius takes the finger out to its rim.
    EXPECT_NEAR(line->letterRadius, 0.53f, 1e-3);
    const Vec2 s0 = SlotScreen(0), s1 = SlotScreen(1), s2 = SlotScreen(2);
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> frames;  // pointer samples of each frame; the first is the press
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"press off-centre, on the disc", {{s0 + Vec2{0.8f * rScreen, 0}}}, {0}},
        {"press just off the disc", {{s0 + Vec2{0, 1.1f * rScreen}}}, {}},
        {"one frame's move jumps over a letter", {{s0}, {s1 + (s1 - s0) * 0.6f}}, {0, 1}},
        {"several samples in one frame", {{s0}, {s1, s2}}, {0, 1, 2}},
        {"a fast move back over a letter steps back", {{s0}, {s1}, {s2}, {s1 + (s1 - s2) * 0.6f}}, {0, 1}},
        {"back over two letters in one frame", {{s0}, {s1}, {s2}, {s1, s0}}, {0}},
    };
    for (const Case& c : cases) {
        judged.clear();
        Press(c.frames[0][0]);
        for (size_t f = 1; f < c.frames.size(); ++f) {
            for (Vec2 p : c.frames[f]) Input::InjectPointerMove(p);
            InputFrame();
        }
        EXPECT_EQ(line->currentIndexes, c.selected) << c.name;
        Release();
        EXPECT_EQ(judged, std::vector<std::string>{LettersOf(c.selected)}) << c.name;
    }
    // Down, across and up between two frames: the word still counts.
    judged.clear();
    Input::InjectPointerDown(s0);
    Input::InjectPointerMove(s1);
    Input::InjectPointerUp(s2);
    InputFrame();
    EXPECT_EQ(judged, std::vector<std::string>{LettersOf({0, 1, 2})});
}
