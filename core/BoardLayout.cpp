/*
 * Sizes and places a board of answers: how many columns, how large a cell and where each line
 * starts. Compute measures the answers with WidthInLetters and takes the largest cell that fits
 * both ways; LinePositions works from that stored result, so it must come after. FitsReadably does
 * the same sums in whole numbers, so a change to the gaps must be made in both. Answers fill one
 * column from the top before the next begins.
 */
#include "core/BoardLayout.h"

#include <algorithm>

namespace core {

namespace {
// Answer lengths count letters, not bytes: answers are upper-case UTF-8 text.
int Letters(const std::string& s) {
    int n = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as É counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

int BoardLayout::Columns(int numWords) { return numWords < 5 ? 1 : (numWords <= 20 ? 2 : 3); }

int BoardLayout::WidthInLetters(const std::vector<std::string>& answers, int numCol, int numRow) {
    const int n = static_cast<int>(answers.size());
    int L = 0;
    if (n == 0 || numRow <= 0) return 0;
    if (numCol == 1) {
        for (auto& a : answers) L = std::max(L, Letters(a));
    } else if (numCol == 2) {
        int first = 0, second = 0;
        // Each column is searched for its widest answer, so the order within a column does not
        // matter here.
        for (int i = 0; i < n; ++i) {
            int& side = i < numRow ? first : second;
            side = std::max(side, Letters(answers[i]));
        }
        L = first + second;
    } else {
        // The last answer of each full column, plus the very last one when the last column is partial.
        for (int i = numRow - 1; i < n; i += numRow) L += Letters(answers[i]);
        // With 22 answers in rows of 8, the loop takes answers 7 and 15 and this adds answer 21.
        // No others are measured, so each column has to end with its longest answer.
        if (n % numCol != 0) L += Letters(answers.back());
    }
    return L;
}

bool BoardLayout::FitsReadably(const std::vector<std::string>& answers, int width, int height, int minCell) {
    const int n = static_cast<int>(answers.size());
    if (n == 0) return true;
    const int numCol = Columns(n);
    const int numRow = (n + numCol - 1) / numCol;
    const long long L = WidthInLetters(answers, numCol, numRow);
    // Hundredths of a cell (the gaps are 0.08 and 0.4 cells): cell >= m  <=>  100 * side >= m * units.
    long long across = 0, down = 0;
    if (numCol > 1) {
        // A column of k letters has k - 1 gaps, so the columns together have L - numCol. Nine
        // letters in two columns give 900 + 56 + 40 = 996, that is 9.96 cells.
        across = 100 * L + 8 * (L - numCol) + 40 * (numCol - 1);
        down = 100LL * numRow + 8LL * (numRow + 1);
    } else {
        across = 100 * L + 8 * (L - 1);
        down = 100LL * numRow + 8LL * (numRow - 1) + 80;
    }
    const long long m = minCell;
    return 100LL * width >= m * across && 100LL * height >= m * down;
}

BoardLayout BoardLayout::Compute(const std::vector<std::string>& answers, float width, float height) {
    BoardLayout b;
    b.numWords = static_cast<int>(answers.size());
    b.numCol = Columns(b.numWords);
    b.numRow = (b.numWords + b.numCol - 1) / b.numCol;
    // With no answers the width sum below would come out negative (0 - 0.08 cells).
    if (b.numWords == 0) return b;
    const int L = WidthInLetters(answers, b.numCol, b.numRow);
    b.widthLetters = L;

    if (b.numCol > 1) {
        const float across = L + kCellGap * (L - b.numCol) + kColGap * (b.numCol - 1);
        b.cellSize = width / across;
        const float heightLimit = height / (b.numRow + kCellGap * (b.numRow + 1));
        if (b.cellSize > heightLimit) {
            b.cellSize = heightLimit;
            // When height is the limit, the spare width is split to centre the block: 9.96 cells
            // across and 3.32 down in 600 x 150 give a cell of about 45.2, a block 450 wide and a
            // start at 75.
            b.startFirstColX = (width - across * b.cellSize) / 2;
        }
    } else {
        // The extra 0.8 is a margin of 0.4 cells above and below, matching g in LinePositions.
        b.cellSize = height / (b.numRow + kCellGap * (b.numRow - 1) + 0.8f);
        const float widthLimit = width / (L + kCellGap * (L - 1));
        if (b.cellSize > widthLimit) {
            b.cellSize = widthLimit;
            // A cell limited by width leaves height over; the flag tells LinePositions to spread
            // it evenly around the rows.
            b.hasLongLine = true;
        }
    }
    return b;
}

float BoardLayout::LineWidth(int letters, float cellSize) {
    // Five letters at a cell of 50 take 250 plus four gaps of 4, so 266.
    return cellSize * letters + cellSize * (letters - 1) * kCellGap;
}

std::vector<engine::Vec2> BoardLayout::LinePositions(const std::vector<float>& lineWidths, float width,
                                                     float height) const {
    std::vector<engine::Vec2> out(lineWidths.size());
    const int n = static_cast<int>(lineWidths.size());
    if (numCol > 1) {
        float firstColWidth = 0;
        for (int i = 0; i < std::min(n, numRow); ++i) firstColWidth = std::max(firstColWidth, lineWidths[i]);
        const float g = (height - cellSize * numRow) / (numRow + 1);
        for (int i = 0; i < n; ++i) {
            const int c = ColumnOf(i), r = RowOf(i);
            // Every column is offset by the first column's width.
            const float x = startFirstColX + c * (firstColWidth + kColGap * cellSize);
            // y counts up from the bottom, so row 0 gets the largest value: three rows of 100 in a
            // height of 332 leave g = 8 and sit at 224, 116 and 8.
            out[i] = {x, cellSize * (numRow - r - 1) + g * (numRow - r)};
        }
    } else {
        float g, step;
        if (hasLongLine) {
            g = (height - cellSize * numRow) / (numRow + 1);
            step = cellSize + g;
        } else {
            g = 0.4f * cellSize;
            step = 1.08f * cellSize;
        }
        for (int i = 0; i < n; ++i) out[i] = {width / 2 - lineWidths[i] / 2, g + step * (numRow - 1 - i)};
    }
    return out;
}

// Compares shape only: the same number of entries, and the same letter count pair by pair,
// whatever the letters are.
bool CheckLevelProgress(const std::vector<std::string>& pieces, const std::vector<std::string>& answers) {
    if (pieces.size() != answers.size()) return false;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (Letters(pieces[i]) != Letters(answers[i])) return false;
    return true;
}

}  // namespace core
