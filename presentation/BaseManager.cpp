#include "presentation/BaseManager.h"

#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace presentation {
using namespace engine;

void PersistentRoot::Awake() { gameObject()->DontDestroyOnLoad(); }

void BaseManager::OnInit() {
    if (persistentRoot.empty()) return;
    if (!Templates::Instantiate(persistentRoot)) Log::Error("BaseManager " + sceneName + ": no root object template " + persistentRoot);
}

void BaseManager::Start() {
    numofEnterScene = core::Utils::IncreaseNumofEnterScene(sceneName);
    core::Prefs::Save();
    Services().Audio().PlayMusic(SceneMusic());
}

void BaseManager::OnApplicationPause(bool) { core::Prefs::Save(); }

}  // namespace presentation
