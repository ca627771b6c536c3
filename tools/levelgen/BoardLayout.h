#pragma once
// The board-fit arithmetic as the generator uses it: the game's own layout (core/BoardLayout), on
// the game's board area, so that a level the generator accepts is one the game shows readably.

#include <string>
#include <vector>

#include "core/BoardLayout.h"

namespace levelgen {

struct BoardSize {
    int width = core::BoardLayout::kDesignWidth;
    int height = core::BoardLayout::kDesignHeight;
};

inline constexpr BoardSize kNominalBoard{};
inline constexpr int kMinReadableCell = core::BoardLayout::kMinReadableCell;

struct BoardLayout {
    int numCol = 1;
    int numRow = 0;
    int widthLetters = 0;  // L: letters across the board
    double cellSize = 0.0;
};

int BoardColumns(int numWords);

// Layout of the answers in board order (the order of Level.answers).
BoardLayout LayoutBoard(const std::vector<std::string>& answers, BoardSize board = kNominalBoard);

// True when the cell size is at least minCell (exact, see core::BoardLayout::FitsReadably).
bool FitsReadably(const std::vector<std::string>& answers, BoardSize board = kNominalBoard,
                  int minCell = kMinReadableCell);

}  // namespace levelgen
