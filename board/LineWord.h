#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace board {

class Cell;
class TextPreview;

// One answer on the board: a row of square cells, one per letter, hidden until found or hinted.
class LineWord : public engine::Component {
  public:
    static constexpr float kRevealStepSeconds = 0.1f;

    std::string answer;  // upper case
    float cellSize = 0;
    std::vector<Cell*> cells;  // our children, in the order of `answer`
    int numLetters = 0;
    float lineWidth = 0;
    bool isShown = false;
    bool RTL = false;  // reveals and hints run from the last cell to the first
    // Set by the board that makes the line; handed to each cell.
    engine::Ref<TextPreview> preview;
    engine::Ref<engine::Transform> flyLayer;

    void SetLineWidth();
    // Makes one cell per letter, laid left to right (also in RTL mode). Building again replaces them.
    void Build(bool rtl);
    // One "1"/"0" per cell; the line counts as found when every character is "1".
    void SetProgress(const std::string& progress);
    // Marks everything shown at once, then flies the letters in one after another.
    void ShowAnswer();
    engine::Routine IEShowAnswer();
    // Reveals the next hidden letter in reading order (reverse in RTL mode).
    void ShowHint();

    // "1" per shown cell, "0" per hidden one (the stored form).
    std::string ShownMask() const;

  private:
    Cell* MakeCell();
    Cell* Wired(Cell* cell) const;
};

}  // namespace board
