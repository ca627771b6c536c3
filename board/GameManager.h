#pragma once
#include <string>

#include "core/GameServices.h"
#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "presentation/BaseManager.h"

namespace engine {
class Text;
}

namespace board {

class PanObject;
class WordRegion;

// Runs one level of the game scene: looks it up, loads wheel and board, labels it, and decides what
// follows its completion.
class GameManager : public presentation::BaseManager {
public:
    static constexpr const char* kCashTipTitle = "TIPS";
    static constexpr const char* kCashTipText = "When the cash is above $95, you can only get it through Special Offers.";

    engine::Ref<engine::Text> levelNameText;
    engine::Ref<PanObject> pan;
    engine::Ref<WordRegion> board;
    int world = 0, subWorld = 0, level = 0;
    bool isGameComplete = false;
    core::GameLevel gameLevel;
    // Handed on by the scene wrapper; unset means the logging stand-ins.

    // Told 1 s after the level is complete, when the follow-up would open (the level-complete and
    // cash dialogs come with the dialog shell; the scene shows its own until then).
    engine::Event<> onFollowUp;
    // Told 1 s after a daily puzzle is won (paid already): the scene shows its card.
    engine::Event<> onDailySolved;
    // Told when the triple has no level in the catalogue.
    engine::Event<const std::string&> onLevelMissing;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnComplete();

protected:
    // The game track chosen on the way in keeps playing; otherwise one of the three at random.
    presentation::MusicManager::Type SceneMusic() const override;

private:
    void FollowUp();
};

}  // namespace board
