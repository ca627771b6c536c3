#include "content/Scenes.h"

#include "content/PlaceholderScene.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(0, "placeholder", BuildPlaceholderScene);
    engine::SceneManager::Register(1, "placeholder-next", BuildPlaceholderSecondScene);
}

}  // namespace content
