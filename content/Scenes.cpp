#include "content/Scenes.h"

#include "content/ErrorScene.h"
#include "content/GalleryScene.h"
#include "content/GameScene.h"
#include "content/PlaceholderScene.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(0, "placeholder", BuildPlaceholderScene);
    engine::SceneManager::Register(1, "placeholder-next", BuildPlaceholderSecondScene);
    RegisterGalleryScene();
    engine::SceneManager::Register(kGameSceneIndex, "game", BuildGameScene);
    RegisterGameScriptCommands();
    engine::SceneManager::Register(kErrorSceneIndex, "error", BuildErrorScene);
}

}  // namespace content
