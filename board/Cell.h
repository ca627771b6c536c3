#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace board {

class TextPreview;

// One letter slot of an answer line. The letter's holder (`letterText`: the shown tile and its
// text) stays hidden until the letter is shown; a found word flies it in from the word preview.
class Cell : public engine::Component {
  public:
    // The letter text element is laid out for a cell of this many design pixels.
    static constexpr float kTextReferenceSize = 130.0f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kPopScale = 1.3f;

    // Set by the cell template.
    engine::Ref<engine::RectTransform> letterText;
    engine::Ref<engine::Text> text;
    // Set by the line that makes the cell: where a found letter starts, and the layer it flies in.
    engine::Ref<TextPreview> preview;
    engine::Ref<engine::Transform> flyLayer;

    std::string letter;  // one character (UTF-8)
    bool isShown = false;
    engine::Vec3 originLetterScale{1, 1, 1};

    void OnDestroy() override;

    // Square rect of `cellSize`, the letter holder sized to match.
    void SetSize(float cellSize);
    // The letter's flight from the preview into this cell, then its pop.
    void Animate();
    void ShowText();
    // Shows the letter in place with a pop, no flight.
    void ShowHint();
    void OnMoveToComplete();
    void OnScaleUpComplete();

  private:
    engine::RectTransform* Rect() const;
    bool textBaseTaken_ = false;
    float textBaseY_ = 0;
};

}  // namespace board
