#include "core/BoardLayout.h"

#include <algorithm>

namespace core {

namespace {
// Answer lengths count letters, not bytes: answers are upper-case UTF-8 text.
int Letters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

BoardLayout BoardLayout::Compute(const std::vector<std::string>& answers, float width, float height) {
    BoardLayout b;
    b.numWords = static_cast<int>(answers.size());
    b.numCol = b.numWords < 5 ? 1 : (b.numWords <= 20 ? 2 : 3);
    b.numRow = (b.numWords + b.numCol - 1) / b.numCol;
    if (b.numWords == 0) return b;

    int L = 0;
    if (b.numCol == 1) {
        for (auto& a : answers) L = std::max(L, Letters(a));
    } else if (b.numCol == 2) {
        int first = 0, second = 0;
        for (int i = 0; i < b.numWords; ++i) {
            int& side = i < b.numRow ? first : second;
            side = std::max(side, Letters(answers[i]));
        }
        L = first + second;
    } else {
        for (int i = b.numRow - 1; i < b.numWords; i += b.numRow) L += Letters(answers[i]);
        if (b.numWords % b.numCol != 0) L += Letters(answers.back());
    }
    b.widthLetters = L;

    if (b.numCol > 1) {
        const float across = L + kCellGap * (L - b.numCol) + kColGap * (b.numCol - 1);
        b.cellSize = width / across;
        const float heightLimit = height / (b.numRow + kCellGap * (b.numRow + 1));
        if (b.cellSize > heightLimit) {
            b.cellSize = heightLimit;
            b.startFirstColX = (width - across * b.cellSize) / 2;
        }
    } else {
        b.cellSize = height / (b.numRow + kCellGap * (b.numRow - 1) + 0.8f);
        const float widthLimit = width / (L + kCellGap * (L - 1));
        if (b.cellSize > widthLimit) {
            b.cellSize = widthLimit;
            b.hasLongLine = true;
        }
    }
    return b;
}

float BoardLayout::LineWidth(int letters, float cellSize) {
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

bool CheckLevelProgress(const std::vector<std::string>& pieces, const std::vector<std::string>& answers) {
    if (pieces.size() != answers.size()) return false;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (Letters(pieces[i]) != Letters(answers[i])) return false;
    return true;
}

}  // namespace core
