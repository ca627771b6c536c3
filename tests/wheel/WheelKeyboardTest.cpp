/*
 * Checks typing as a second way to form a word, first the choice of slot alone and then on the
 * full wheel. Typed letters fill the same selection, line and preview as a swipe, and Return
 * reports the word through the same callback as a lifted finger.
 */
#include <algorithm>

#include "WheelFixture.h"
#include "core/Prefs.h"
#include "core/WheelMath.h"

using namespace engine;

namespace {

// "LEVEL" in slot order around a five-slot circle: slot 0 at the top, then counter-clockwise.
TEST(TypedSlotTest, TakesTheNearestFreeSlotShowingTheLetter) {
    std::vector<Vec3> slots;
    for (Vec2 p : core::WheelMath::SlotPositions(5)) slots.push_back({p.x, p.y, 0});
    // L stands at 0 and 4 and E at 1 and 3, so the letter alone does not name a slot. From slot 0,
    // E at 1 is one step away and E at 3 is two, giving 1. From slot 2 both are one step away, and
    // the lower index wins.
    const std::vector<char32_t> letters = {U'L', U'E', U'V', U'E', U'L'};
    struct Case {
        const char* name;
        std::vector<int> selected;
        char32_t typed;
        int slot;
    } cases[] = {
        {"nothing selected: the lowest slot", {}, U'L', 0},
        {"next to the last letter rather than across", {0}, U'E', 1},
        {"the one still free", {0, 1}, U'L', 4},
        {"equally near: the lowest slot", {2}, U'E', 1},
        {"every E taken", {1, 3}, U'E', -1},
        {"not on the wheel", {}, U'X', -1},
    };
    for (const Case& c : cases) {
        core::SwipeSelection selection;
        for (int s : c.selected) selection.Add(s);
        EXPECT_EQ(selection.TypedSlot(letters, slots, c.typed), c.slot) << c.name;
    }
}

class WheelKeyboardTest : public WheelTest {
  protected:
    static void Type(const std::string& text) {
        Input::InjectText(text);
        InputFrame();
    }
    static void Key(KeyCode key) {
        Input::InjectKeyDown(key);
        InputFrame();
    }
    // Gives each letter the lowest unused slot that shows it and leaves out letters not found. It
    // ignores distance, unlike TypedSlot, so the two are sure to agree only when no letter
    // repeats, as in CRUMB. The inner loop expects a wheel of five.
    std::vector<int> SlotsSpelling(const std::string& upper) const {
        std::vector<int> out;
        for (char c : upper)
            for (int j = 0; j < 5; ++j)
                if (pan->LetterAtSlot(j) == std::string(1, c) && std::find(out.begin(), out.end(), j) == out.end()) {
                    out.push_back(j);
                    break;
                }
        return out;
    }
};

TEST_F(WheelKeyboardTest, TypedWordIsJudgedOnReturnLikeASwipe) {
    Load("CRUMB");
    // Lower-case input has to match the upper-case wheel, and the second text has to extend the
    // first.
    Type("cr");
    Type("um");
    EXPECT_EQ(preview->GetText(), "CRUM");
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(line->currentIndexes, SlotsSpelling("CRUM"));
    // Two lookups: currentIndexes holds slots, and pan->indexes turns a slot into a position in
    // Letters().
    EXPECT_TRUE(pan->Letters()[pan->indexes[line->currentIndexes[0]]]->selected());
    EXPECT_FALSE(line->lineRenderer->positions.empty()) << "the line runs through the typed letters";
    Type("b");
    Key(KeyCode::Return);
    EXPECT_EQ(judged, std::vector<std::string>{"CRUMB"});
    EXPECT_TRUE(line->currentIndexes.empty());
    EXPECT_TRUE(line->lineRenderer->positions.empty());
    EXPECT_EQ(preview->GetText(), "CRUMB") << "kept for the verdict";
    // Return with nothing typed judges nothing (the verdict's text is not sent again).
    Key(KeyCode::Return);
    EXPECT_EQ(judged.size(), 1u);
}

TEST_F(WheelKeyboardTest, BackspaceRemovesTheLastLetterAndUnknownLettersAreIgnored) {
    Load("CRUMB");
    Type("cxr c");  // x is not on the wheel, the second C is used up, the space is not a letter
    EXPECT_EQ(preview->GetText(), "CR");
    Key(KeyCode::Backspace);
    EXPECT_EQ(preview->GetText(), "C");
    Key(KeyCode::Backspace);
    EXPECT_EQ(preview->GetText(), "");
    EXPECT_FALSE(preview->IsShown());
    // Removing the last letter also ends typing, so the Return below reports nothing, whereas a
    // finger lifted with nothing selected reports an empty text.
    EXPECT_FALSE(line->typing());
    Key(KeyCode::Return);
    EXPECT_TRUE(judged.empty());
}

TEST_F(WheelKeyboardTest, SpaceShufflesAndDropsTheTypedLetters) {
    Load("CRUMB");
    Type("cr");
    const std::vector<int> before = pan->indexes;
    Key(KeyCode::Space);
    EXPECT_NE(pan->indexes, before);
    EXPECT_EQ(core::Prefs::GetPanWordIndexes(0, 0, 0), pan->indexes);
    // The selection holds slots, which show other letters after a shuffle, so keeping it would
    // change the typed word.
    EXPECT_TRUE(line->currentIndexes.empty());
    Key(KeyCode::Return);
    EXPECT_TRUE(judged.empty());
}

TEST_F(WheelKeyboardTest, KeysWaitWhileADialogShowsAndAFingerTakesOver) {
    Load("CRUMB");
    fakes.dialogs->showing = true;
    Type("cr");
    Key(KeyCode::Space);
    EXPECT_TRUE(line->currentIndexes.empty());
    fakes.dialogs->showing = false;

    Type("cr");
    // The press discards the typed C and R; if they stayed, the release would not report UM alone.
    SwipeSlots(SlotsSpelling("UM"));
    Release();
    EXPECT_EQ(judged, std::vector<std::string>{"UM"});
}

}  // namespace
