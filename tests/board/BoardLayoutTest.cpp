#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BoardLayout.h"
#include "core/Utils.h"

using core::BoardLayout;

namespace {
constexpr float W = 660, H = 520;

std::vector<std::string> Words(std::initializer_list<int> lengths) {
    std::vector<std::string> out;
    for (int n : lengths) out.push_back(std::string(n, 'A'));
    return out;
}
std::vector<std::string> Same(int count, int length) {
    return std::vector<std::string>(count, std::string(length, 'A'));
}
}  // namespace

TEST(BoardLayout, ColumnsRowsAndCellSize) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        int cols, rows, letters;
        float cell, startX;
        bool longLine;
    };
    const std::vector<Case> cases = {
        // One column: the height decides (520 / (4 + 0.24 + 0.8)).
        {"4 answers", Same(4, 4), 1, 4, 4, 520 / 5.04f, 0, false},
        // Two columns of 3 and 2: widest of each column, 10 letters -> 660 / (10 + 0.64 + 0.4).
        {"5 answers", Words({3, 5, 4, 6, 2}), 2, 3, 11, 660 / (11 + 0.08f * 9 + 0.4f), 0, false},
        // 20 short answers: the height limits, and the columns are centred.
        {"20 answers", Same(20, 3), 2, 10, 6, 520 / 10.88f, (660 - 6.72f * (520 / 10.88f)) / 2, false},
        // Three full columns of 7: the last answer of each column counts (indexes 6, 13, 20).
        {"21 answers", Words({3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 3, 3, 6}), 3, 7, 15,
         660 / (15 + 0.08f * 12 + 0.8f), 0, false},
        // 22 answers: columns 8, 8, 6; full columns' last answers (7, 15) plus the very last one.
        {"22 answers", Words({3, 3, 3, 3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 3, 6}), 3, 8, 15,
         660 / (15 + 0.08f * 12 + 0.8f), 0, false},
        // One very long answer: the width limits and the rows spread over the height.
        {"long line", Words({12, 2}), 1, 2, 12, 660 / (12 + 0.88f), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardLayout b = BoardLayout::Compute(c.answers, W, H);
        EXPECT_EQ(b.numCol, c.cols);
        EXPECT_EQ(b.numRow, c.rows);
        EXPECT_EQ(b.widthLetters, c.letters);
        EXPECT_NEAR(b.cellSize, c.cell, 1e-3f);
        EXPECT_NEAR(b.startFirstColX, c.startX, 1e-3f);
        EXPECT_EQ(b.hasLongLine, c.longLine);
    }
}

TEST(BoardLayout, TwoColumnPositions) {
    const auto answers = Words({3, 5, 4, 6, 2});
    const BoardLayout b = BoardLayout::Compute(answers, W, H);
    std::vector<float> widths;
    for (auto& a : answers) widths.push_back(BoardLayout::LineWidth(int(a.size()), b.cellSize));
    const auto at = b.LinePositions(widths, W, H);
    const float c = b.cellSize, g = (H - c * 3) / 4;
    // Column 1 starts after the widest line of column 0 plus the column gap.
    EXPECT_NEAR(at[3].x, widths[1] + 0.4f * c, 1e-3f);
    EXPECT_FLOAT_EQ(at[0].x, 0);
    // Row 0 is the top row; the bottom row sits g above the lower edge.
    EXPECT_NEAR(at[0].y, c * 2 + g * 3, 1e-3f);
    EXPECT_NEAR(at[2].y, g, 1e-3f);
    EXPECT_NEAR(at[4].y, c + g * 2, 1e-3f);
}

TEST(BoardLayout, OneColumnPositions) {
    {
        const BoardLayout b = BoardLayout::Compute(Same(4, 4), W, H);
        const float c = b.cellSize, lw = BoardLayout::LineWidth(4, c);
        const auto at = b.LinePositions({lw, lw, lw, lw}, W, H);
        EXPECT_NEAR(at[0].x, W / 2 - lw / 2, 1e-3f);
        EXPECT_NEAR(at[3].y, 0.4f * c, 1e-3f);
        EXPECT_NEAR(at[0].y, 0.4f * c + 3 * 1.08f * c, 1e-3f);
    }
    {
        const BoardLayout b = BoardLayout::Compute(Words({12, 2}), W, H);
        const float c = b.cellSize, g = (H - 2 * c) / 3;
        const auto at = b.LinePositions({BoardLayout::LineWidth(12, c), BoardLayout::LineWidth(2, c)}, W, H);
        EXPECT_NEAR(at[1].y, g, 1e-3f);
        EXPECT_NEAR(at[0].y, g + c + g, 1e-3f);
        EXPECT_NEAR(at[0].x, 0, 1e-2f);  // the long line fills the width
    }
}

TEST(BoardLayout, LineWidthAndProgressShape) {
    EXPECT_NEAR(BoardLayout::LineWidth(5, 10), 53.2f, 1e-4f);
    const std::vector<std::string> answers = {"CAT", "HELLO"};
    EXPECT_TRUE(core::CheckLevelProgress({"101", "00000"}, answers));
    EXPECT_FALSE(core::CheckLevelProgress({"101"}, answers));
    EXPECT_FALSE(core::CheckLevelProgress({"101", "0000"}, answers));
    EXPECT_FALSE(core::CheckLevelProgress({""}, answers));  // what an absent record reads as
    // Letters, not bytes: a two-byte letter is one cell.
    EXPECT_TRUE(core::CheckLevelProgress({"11"}, {"\xC3\x84X"}));
}

TEST(GetMiddlePoint, BowsToTheRightOfTravelForNegativeDelta) {
    const engine::Vec3 p = core::Utils::GetMiddlePoint({0, 0, 0}, {2, 0, 0}, -0.3f);
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, -0.3f, 1e-6f);
    const engine::Vec3 q = core::Utils::GetMiddlePoint({1, 1, 0}, {1, 1, 0}, 0.5f);
    EXPECT_EQ(q, (engine::Vec3{1, 1, 0}));
}
