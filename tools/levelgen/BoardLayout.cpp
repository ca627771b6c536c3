#include "tools/levelgen/BoardLayout.h"

#include <algorithm>
#include <cstddef>

namespace levelgen {

namespace {

int Len(const std::string& s) {
    return static_cast<int>(s.size());
}

int WidthInLetters(const std::vector<std::string>& answers, int numCol, int numRow) {
    const int n = static_cast<int>(answers.size());
    int longestFirst = 0;
    int longestSecond = 0;
    int width = 0;
    switch (numCol) {
        case 1:
            for (const auto& a : answers) width = std::max(width, Len(a));
            return width;
        case 2:
            for (int i = 0; i < n; ++i) {
                if (i < numRow) {
                    longestFirst = std::max(longestFirst, Len(answers[i]));
                } else {
                    longestSecond = std::max(longestSecond, Len(answers[i]));
                }
            }
            return longestFirst + longestSecond;
        default:
            // Last answer of each full column, plus the very last answer when the last column is partial.
            for (int c = 0; c < numCol; ++c) {
                const int idx = (c + 1) * numRow - 1;
                if (idx < n) width += Len(answers[idx]);
            }
            if (n % numCol != 0) width += Len(answers.back());
            return width;
    }
}

}  // namespace

int BoardColumns(int numWords) {
    if (numWords < 5) return 1;
    if (numWords <= 20) return 2;
    return 3;
}

BoardLayout LayoutBoard(const std::vector<std::string>& answers, BoardSize board) {
    BoardLayout out;
    const int n = static_cast<int>(answers.size());
    if (n == 0) return out;
    out.numCol = BoardColumns(n);
    out.numRow = (n + out.numCol - 1) / out.numCol;
    out.widthLetters = WidthInLetters(answers, out.numCol, out.numRow);
    const double L = out.widthLetters;
    const double rows = out.numRow;
    const double W = board.width;
    const double H = board.height;
    if (out.numCol > 1) {
        const double across = L + 0.08 * (L - out.numCol) + 0.4 * (out.numCol - 1);
        const double heightLimit = H / (rows + 0.08 * (rows + 1));
        out.cellSize = std::min(W / across, heightLimit);
    } else {
        const double byHeight = H / (rows + 0.08 * (rows - 1) + 0.8);
        const double widthLimit = W / (L + 0.08 * (L - 1));
        out.cellSize = std::min(byHeight, widthLimit);
    }
    return out;
}

bool FitsReadably(const std::vector<std::string>& answers, BoardSize board, int minCell) {
    const int n = static_cast<int>(answers.size());
    if (n == 0) return true;
    const int numCol = BoardColumns(n);
    const int numRow = (n + numCol - 1) / numCol;
    const long long L = WidthInLetters(answers, numCol, numRow);
    // Units in hundredths of a cell; cell = board / units, so cell >= m  <=>  100 * board >= m * units.
    long long across = 0;
    long long down = 0;
    if (numCol > 1) {
        across = 100 * L + 8 * (L - numCol) + 40 * (numCol - 1);
        down = 100LL * numRow + 8LL * (numRow + 1);
    } else {
        across = 100 * L + 8 * (L - 1);
        down = 100LL * numRow + 8LL * (numRow - 1) + 80;
    }
    const long long m = minCell;
    return 100LL * board.width >= m * across && 100LL * board.height >= m * down;
}

}  // namespace levelgen
