#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace core {
class GameServices;
}  // namespace core

namespace board {
class DrawLine;
class GameManager;
class PanObject;
class WordRegion;
}  // namespace board

namespace content {

constexpr int kGameSceneIndex = 4;

// The game scene's own behaviour: the hint button's icons follow the balance. The builder makes the
// puzzle's components and connects them.
class GameScene : public engine::Component {
public:
    core::GameServices* services = nullptr;
    engine::Ref<engine::GameObject> hintCoin;
    engine::Ref<engine::GameObject> hintVideo;

    // The hint icons follow the balance every frame, so a credit anywhere shows at once.
    void Update() override;
    void RefreshHintIcons();
};

void BuildGameScene(core::GameServices& services);
// The card of a won daily puzzle (paid already): what it paid and the streak; OK goes back to the
// daily screen.
void ShowDailySolved(core::GameServices& services);
// Script commands and dump fields of the game scene (`swipe WORD`, `expect coins N`, `hint`).
void RegisterGameScriptCommands(const core::GameServices& services);

}  // namespace content
