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
    // Width of a line of n letters at this cell size.
    static float LineWidth(int letters, float cellSize);
    // Lower-left corner of each line, given each line's width.
    std::vector<engine::Vec2> LinePositions(const std::vector<float>& lineWidths, float width, float height) const;
};

// A stored board record fits the level when it has one piece per answer, each as long as its answer.
bool CheckLevelProgress(const std::vector<std::string>& pieces, const std::vector<std::string>& answers);

}  // namespace core
