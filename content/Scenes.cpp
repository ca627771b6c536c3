#include "content/Scenes.h"

#include "content/ErrorScene.h"
#include "content/ChapterScene.h"
#include "content/DailyScene.h"
#include "content/GalleryScene.h"
#include "content/GameMaster.h"
#include "content/GameScene.h"
#include "content/HomeScene.h"
#include "content/ShellScene.h"
#include "content/ShellScript.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(core::GameServices& services) {
    engine::SceneManager::Register(kLoadingSceneIndex, "start", [&services] { BuildLoadingScene(services); });
    engine::SceneManager::Register(kHomeSceneIndex, "home", [&services] { BuildHomeScene(services); });
    engine::SceneManager::Register(kChapterSceneIndex, "chapters", [&services] { BuildChapterScene(services); });
    engine::SceneManager::Register(kLevelSceneIndex, "levels", [&services] { BuildLevelScene(services); });
    RegisterGalleryScene();
    engine::SceneManager::Register(kGameSceneIndex, "game", [&services] { BuildGameScene(services); });
    engine::SceneManager::Register(kDailySceneIndex, "daily", [&services] { BuildDailyScene(services); });
    engine::SceneManager::Register(kStatsSceneIndex, "stats", [&services] { BuildStatsScene(services); });
    RegisterShellScene(services);
    RegisterGameScriptCommands(services);
    RegisterShellScriptCommands(services);
    RegisterDailyScriptCommands(services);
    engine::SceneManager::Register(kErrorSceneIndex, "error", [&services] { BuildErrorScene(services); });
}

}  // namespace content
