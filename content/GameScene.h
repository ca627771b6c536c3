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

// The game scene's wiring: holds what the scene's layout placed and, when created, attaches the
// puzzle components and the scene controller and connects them.
class GameScene : public engine::Component {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> ZX_Pan;
    engine::Ref<engine::Transform> ZX_CenterPoint;
    engine::Ref<engine::GameObject> ZX_TextPreview;
    engine::Ref<engine::Transform> flyLayer;  // above all scene content: found letters and words
    engine::Ref<engine::GameObject> ZX_Compliment;
    engine::Ref<engine::GameObject> ZX_WordRegion;
    engine::Ref<engine::Button> ZX_Shuffle;
    engine::Ref<engine::Button> ZX_Hint;
    engine::Ref<engine::GameObject> ZX_LineDrawer;
    engine::Ref<engine::GameObject> hintCoin;
    engine::Ref<engine::GameObject> hintVideo;
    // Bonus words: the jar button, the handler's object, the repeat message, the flight's ends,
    // the flash and the glow (which turns slowly while a claim is due).
    engine::Ref<engine::Button> ZX_ExtraWord;
    engine::Ref<engine::GameObject> ZX_ExtraWords;
    engine::Ref<engine::GameObject> ZX_LightOpen;
    engine::Ref<engine::GameObject> existMessage;
    engine::Ref<engine::Transform> beginPoint, endPoint;
    engine::Ref<engine::GameObject> lightEffect, lightOpenEffect;
    core::GameServices* services = nullptr;

    // Builds the components from the references above; called once by the scene builder.
    void OnInit();
    // The hint icons follow the balance every frame, so a credit anywhere shows at once.
    void Update() override;

private:
    void RefreshHintIcons();
    engine::Ref<board::GameManager> manager_;
    engine::Ref<board::WordRegion> board_;
    engine::Ref<board::PanObject> pan_;
};

void BuildGameScene(core::GameServices& services);
// Script commands and dump fields of the game scene (`swipe WORD`, `expect coins N`, `hint`).
void RegisterGameScriptCommands(const core::GameServices& services);

}  // namespace content
