/*
 * Passes the generator's board questions on to core::BoardLayout, so that no layout formula is
 * repeated here.
 */
#include "tools/levelgen/BoardLayout.h"

namespace levelgen {

int BoardColumns(int numWords) { return core::BoardLayout::Columns(numWords); }

BoardLayout LayoutBoard(const std::vector<std::string>& answers, BoardSize board) {
    const core::BoardLayout b = core::BoardLayout::Compute(answers, static_cast<float>(board.width),
                                                           static_cast<float>(board.height));
    // The two BoardLayout structs are separate types despite the shared name, so the result is
    // copied field by field; a new field must be added here too.
    BoardLayout out;
    out.numCol = b.numCol;
    out.numRow = b.numRow;
    out.widthLetters = b.widthLetters;
    out.cellSize = b.cellSize;
    return out;
}

bool FitsReadably(const std::vector<std::string>& answers, BoardSize board, int minCell) {
    return core::BoardLayout::FitsReadably(answers, board.width, board.height, minCell);
}

}  // namespace levelgen
