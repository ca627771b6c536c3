#include "content/Scenes.h"

#include "content/ErrorScene.h"
#include "content/GalleryScene.h"
#include "content/GameScene.h"
#include "content/TitleScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(core::GameServices& services) {
    engine::SceneManager::Register(0, "start", BuildTitleScene);
    RegisterGalleryScene();
    engine::SceneManager::Register(kGameSceneIndex, "game", [&services] { BuildGameScene(services); });
    RegisterGameScriptCommands();
    engine::SceneManager::Register(kErrorSceneIndex, "error", BuildErrorScene);
}

}  // namespace content
