#pragma once
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/PlayState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace board {

class TextPreview;

// The game scene's bonus-word handler: remembers the bonus words found in this level, flies a new
// one to the bonus button (flash on arrival, glow while a claim is due), counts it towards the
// reward, and shows a short message for a word found before in this level.
class ExtraWord : public engine::Component {
  public:
    static constexpr float kFlySeconds = 0.3f;
    static constexpr float kArcDelta = 0.4f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kMessageHold = 0.5f;
    static constexpr float kFlashTurn = -60;
    static constexpr float kFlashSeconds = 0.4f;

    std::vector<std::string> extraWords;
    engine::Ref<engine::GameObject> existMessage;
    engine::Ref<engine::Transform> beginPoint, endPoint;
    engine::Ref<engine::GameObject> lightEffect;      // flash when a word arrives
    engine::Ref<engine::GameObject> lightOpenEffect;  // glow while a claim is due
    // Set by the scene builder: the layer the word flies in, and the preview whose size it starts at.
    engine::Ref<engine::Transform> flyLayer;
    engine::Ref<TextPreview> textPreview;
    int world = 0, subWorld = 0, level = 0;
    core::PlayState* play = nullptr;  // the level in play; set by the scene builder
    engine::Ref<engine::CanvasGroup> existMessageCG;
    bool isMessageShowing = false;
    engine::Ref<engine::Text> flyText;
    // Look of the flying word: font resource, size and colour.
    std::string flyFont;
    float flyFontSize = 44;

    // Answers the board's bonus words through `services` while this handler lives.
    void Install(core::GameServices& services);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ProcessWord(const std::string& word);
    void AddNewExtraWord(const std::string& word);
    void UpdateUI();
    void OnClaimed() { UpdateUI(); }

  private:
    void OnTextMoveToComplete();
    engine::Routine ShowMessage();
};

}  // namespace board
