#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace core {
class GameServices;
}  // namespace core

namespace board {

// The bonus-word dialog's list of the bonus words found in this level: one pressable chip per word
// (made from `chipTemplate`, whose first Text child carries the word), laid out in rows that wrap
// inside this object's rect; a pressed chip shows the word's meaning. Rebuilt each time the dialog
// opens. Words that do not fit say how many more there are in `moreText`.
class BonusWordList : public engine::Component {
  public:
    static constexpr float kChipHeight = 48, kGap = 10;
    static constexpr const char* kEmpty = "No bonus words found in this level yet.";

    std::string chipTemplate;
    engine::Ref<engine::Text> emptyText;         // shown while the level has none
    engine::Ref<engine::Text> moreText;          // "+N more" under the chips
    engine::Ref<engine::GameObject> dialogRoot;  // its panel's manager knows the services
    core::GameServices* services = nullptr;      // used instead when set (lists outside a dialog)

    void Start() override;
    void OnEnable() override;
    // Shows the bonus words of the level being played.
    void Refresh();
    // Lays out chips for `words` (upper case, in the order found); answers the number shown.
    int Show(const std::vector<std::string>& words);
    const std::vector<std::string>& ShownWords() const { return shown_; }

  private:
    core::GameServices& Services() const;
    std::vector<engine::Ref<engine::GameObject>> chips_;
    std::vector<std::string> shown_;
};

}  // namespace board
