#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Cell.h"
#include "engine/ui/Text.h"

using board::Cell;
using board::LineWord;

namespace {
class LineWordTest : public BoardTest {
  protected:
    LineWord* MakeLine(const std::string& answer, float cellSize, bool rtl = false) {
        engine::GameObject* go = engine::Templates::Instantiate("LineWord", board->transform());
        auto* line = go->GetComponent<LineWord>();
        line->answer = answer;
        line->cellSize = cellSize;
        line->flyLayer = flyLayer;
        line->SetLineWidth();
        line->Build(rtl);
        return line;
    }
    static bool LetterVisible(const Cell* c) {
        return c->letterText && c->letterText->gameObject()->activeSelf();
    }
};
}  // namespace

TEST_F(LineWordTest, WidthAndCellCentres) {
    LineWord* line = MakeLine("HELLO", 50);
    // Five cells and four gaps of 0.08 cell make 5.32 cells, which is 266 px at a cell size of 50.
    EXPECT_NEAR(line->lineWidth, 5.32f * 50, 1e-3f);
    EXPECT_NEAR(static_cast<engine::RectTransform*>(line->transform())->size().x, 266, 1e-3f);
    ASSERT_EQ(line->cells.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto* rt = static_cast<engine::RectTransform*>(line->cells[i]->transform());
        // The first centre is half a cell in, and each step is a cell plus its gap, 50 + 4. The
        // last centre is then at 241, and half a cell more reaches the line's width of 266.
        EXPECT_NEAR(rt->anchoredPosition().x, 25 + i * 54.0f, 1e-3f) << i;
        EXPECT_NEAR(rt->anchoredPosition().y, 25, 1e-3f);
        EXPECT_NEAR(rt->size().x, 50, 1e-3f);
        EXPECT_EQ(line->cells[i]->letter, std::string(1, "HELLO"[i]));
    }
}

TEST_F(LineWordTest, ProgressShowsMarkedLettersOnly) {
    LineWord* line = MakeLine("HELLO", 50);
    line->SetProgress("10101");
    EXPECT_EQ(line->ShownMask(), "10101");
    EXPECT_FALSE(line->isShown);
    EXPECT_TRUE(LetterVisible(line->cells[0]));
    EXPECT_FALSE(LetterVisible(line->cells[1]));
    EXPECT_EQ(line->cells[2]->text->text, "L");

    LineWord* full = MakeLine("CAT", 50);
    full->SetProgress("111");
    EXPECT_TRUE(full->isShown);
}

TEST_F(LineWordTest, HintsRevealInReadingOrderAndFinishTheLine) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        LineWord* line = MakeLine("CAT", 50, rtl);
        // The mask follows the order of the letters in the answer whichever way the line is read,
        // so right to left the first hint for CAT reveals the T and gives "001".
        const std::vector<std::string> expected = rtl ? std::vector<std::string>{"001", "011", "111"}
                                                      : std::vector<std::string>{"100", "110", "111"};
        for (int i = 0; i < 3; ++i) {
            // Checked before each hint, so the line must still count as unfound with two of its
            // three letters showing.
            EXPECT_FALSE(line->isShown);
            line->ShowHint();
            EXPECT_EQ(line->ShownMask(), expected[i]);
        }
        EXPECT_TRUE(line->isShown);
        line->ShowHint();  // nothing left to reveal
        EXPECT_EQ(line->ShownMask(), "111");
    }
}

TEST_F(LineWordTest, HintsCompleteARestoredLineWithHoles) {
    // A stored mask need not be a prefix (a switched reading direction, an edited record); the
    // line must still count as found once nothing is hidden.
    LineWord* line = MakeLine("HELLO", 50);
    line->SetProgress("10101");
    // Positions 1 and 3 are the holes. Two hints are enough only if each one skips the letters
    // already showing.
    line->ShowHint();
    line->ShowHint();
    EXPECT_EQ(line->ShownMask(), "11111");
    EXPECT_TRUE(line->isShown);
}

TEST_F(LineWordTest, ShowAnswerMarksAtOnceThenFliesLettersHome) {
    LineWord* line = MakeLine("HELLO", 50);
    line->ShowHint();  // a hinted letter flies again
    Frames(30);
    line->ShowAnswer();
    EXPECT_TRUE(line->isShown);
    EXPECT_EQ(line->ShownMask(), "11111");
    // The first letter leaves at once; the next ones follow 0.1 s apart through the fly layer.
    EXPECT_EQ(line->cells[0]->letterText->parent(), flyLayer);
    EXPECT_FALSE(LetterVisible(line->cells[1]));
    Frames(7);
    EXPECT_TRUE(LetterVisible(line->cells[1]));
    // 0.4 s for the last start, 0.2 s flight, 0.3 s pop.
    Frames(60);
    for (const Cell* c : line->cells) {
        EXPECT_EQ(c->letterText->parent(), c->transform());
        EXPECT_NEAR(c->letterText->localScale().x, 1, 1e-3f);
        EXPECT_NEAR(c->letterText->localPosition().x, 0, 1e-3f);
    }
}
