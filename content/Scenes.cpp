#include "content/Scenes.h"

#include "content/ErrorScene.h"
#include "content/GalleryScene.h"
#include "content/GameMaster.h"
#include "content/GameScene.h"
#include "content/ShellScene.h"
#include "content/ShellScript.h"
#include "content/TitleScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(core::GameServices& services) {
    engine::SceneManager::Register(0, "start", [&services] {
        EnsureGameMaster(services);
        BuildTitleScene();
    });
    RegisterGalleryScene();
    engine::SceneManager::Register(kGameSceneIndex, "game", [&services] { BuildGameScene(services); });
    RegisterShellScene(services);
    RegisterGameScriptCommands();
    RegisterShellScriptCommands(services);
    engine::SceneManager::Register(kErrorSceneIndex, "error", BuildErrorScene);
}

}  // namespace content
