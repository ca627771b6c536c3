#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace core {

// The word board's arithmetic: how many columns, how big a cell, where each line goes. Board
// coordinates: origin at the board's lower-left corner, y up; a line is placed by its lower-left corner.
struct BoardLayout {
    static constexpr float kCellGap = 0.08f;  // between letters and between rows, in cells
    static constexpr float kColGap = 0.4f;    // between columns, in cells
    // The board area of the game scene (design pixels); the level generator plans for the same.
    static constexpr int kDesignWidth = 660;
    static constexpr int kDesignHeight = 520;
    // Smallest cell edge (design pixels) that the generator lets onto the design board.
    static constexpr int kMinReadableCell = 46;

    int numWords = 0;
    int numCol = 1;
    int numRow = 0;
    int widthLetters = 0;  // letters across the widest row of columns
    float cellSize = 0;
    float startFirstColX = 0;
    bool hasLongLine = false;

    // Columns fill top to bottom, left to right.
    int ColumnOf(int i) const { return numRow > 0 ? i / numRow : 0; }
    int RowOf(int i) const { return numRow > 0 ? i % numRow : 0; }

    static BoardLayout Compute(const std::vector<std::string>& answers, float width, float height);
    // 1 column below 5 answers, 2 for 5..20, 3 from 21.
    static int Columns(int numWords);
    // Letters across the board: the widest row over all columns, answers in board order.
    static int WidthInLetters(const std::vector<std::string>& answers, int numCol, int numRow);
    // Whether Compute's cell size on a width x height board is at least minCell. Decided in integer
    // hundredths of a cell, so the verdict is exact and the same on every machine (the generator's
    // output depends on it).
    static bool FitsReadably(const std::vector<std::string>& answers, int width = kDesignWidth,
                             int height = kDesignHeight, int minCell = kMinReadableCell);
    // Width of a line of n letters at this cell size.
    static float LineWidth(int letters, float cellSize);
    // Lower-left corner of each line, given each line's width.
    std::vector<engine::Vec2> LinePositions(const std::vector<float>& lineWidths, float width, float height) const;
};

// A stored board record fits the level when it has one piece per answer, each as long as its answer.
bool CheckLevelProgress(const std::vector<std::string>& pieces, const std::vector<std::string>& answers);

}  // namespace core
