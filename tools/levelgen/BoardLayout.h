#pragma once
// The column and cell-size arithmetic of the word board, as the generator needs it to
// decide whether a set of answers is readable on the board.

#include <string>
#include <vector>

namespace levelgen {

// Board area the generator plans for, in design pixels. The game's design area is 720 x 1280; the
// board sits above the wheel. The real area comes from the scene; these are planning values.
struct BoardSize {
    int width = 660;
    int height = 520;
};

inline constexpr BoardSize kNominalBoard{};
// Smallest cell edge (design pixels) the generator accepts on the nominal board.
inline constexpr int kMinReadableCell = 46;

struct BoardLayout {
    int numCol = 1;
    int numRow = 0;
    int widthLetters = 0;  // L: letters across the board
    double cellSize = 0.0;
};

// Columns: 1 below 5 answers, 2 for 5..20, 3 from 21.
int BoardColumns(int numWords);

// Layout of the answers in board order (the order of Level.answers).
BoardLayout LayoutBoard(const std::vector<std::string>& answers, BoardSize board = kNominalBoard);

// True when the cell size is at least minCell. Computed in integer hundredths so the decision is
// exact and the same on every machine (the generator's output depends on it).
bool FitsReadably(const std::vector<std::string>& answers, BoardSize board = kNominalBoard,
                  int minCell = kMinReadableCell);

}  // namespace levelgen
