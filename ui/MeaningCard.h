#pragma once
#include <optional>
#include <string>

#include "core/WordMeanings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
}  // namespace engine

namespace ui {

// The small card that says what a found word means. It lives on the long-lived root above the
// dialogs (a word in the bonus list can be pressed too); a press anywhere closes it.
class MeaningCard : public engine::Component {
  public:
    static constexpr float kHideSeconds = 0.25f;
    static constexpr const char* kNoMeaning = "No meaning found for this word.";

    engine::Ref<engine::Text> wordText, baseText, sensesText;
    engine::Ref<engine::Animator> anim;
    // The card grows to its senses (a long meaning at a large text size): its plate, the senses' box
    // (whose top stays `sensesTop` below the card's) and the hint at the card's foot.
    engine::Ref<engine::RectTransform> cardRect, hintRect;
    float minHeight = 380, sensesTop = 146, footRoom = 84, hintFromFoot = 42;

    // Hides the card's children; add it after they are built.
    void Awake() override;

    void Show(const std::string& word, const std::optional<core::WordMeaning>& meaning);
    void Hide();
    bool IsShowing() const { return !shownWord_.empty(); }
    // The word on the card, upper case; empty while hidden.
    const std::string& ShownWord() const { return shownWord_; }

    // The card's body: one line per sense, "word class: gloss".
    static std::string SensesText(const core::WordMeaning& meaning);

  private:
    void SetChildrenActive(bool active);
    void FitToSenses();
    std::string shownWord_;
    int hideTicket_ = 0;
};

}  // namespace ui
