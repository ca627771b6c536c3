/*
 * Sets up a scene on entry: OnInit makes the long-lived root if none exists, then Start counts the
 * visit, saves it, announces the scene and starts its music. OnInit comes first, since the event
 * hub that Start looks for sits on the root.
 */
#include "presentation/BaseManager.h"

#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

namespace presentation {
using namespace engine;

namespace {
void ResetRoot() { PersistentRoot::instance = {}; }
const bool kRootReset = ProcessState::Register(&ResetRoot);
}  // namespace

void PersistentRoot::Awake() {
    if (!instance.Get()) {
        instance = this;
        gameObject()->DontDestroyOnLoad();
        return;
    }
    // A repeated Awake on the registered root passes through; a different object is destroyed.
    if (instance.Get() != this) {
        Log::Warning("PersistentRoot: a second root object " + gameObject()->name() + " is destroyed");
        Destroy(gameObject());
    }
}

void Helper::Awake() { instance = this; }
void Helper::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BaseManager::OnInit() {
    if (PersistentRoot::instance.Get() || persistentRoot.empty()) return;
    if (!Templates::Instantiate(persistentRoot)) Log::Error("BaseManager " + sceneName + ": no root object template " + persistentRoot);
}

void BaseManager::Start() {
    (void)kRootReset;
    numofEnterScene = core::Utils::IncreaseNumofEnterScene(sceneName);
    // Saved right after counting, so the visit is kept even if the app is killed in this scene.
    core::Prefs::Save();
    if (Helper* hub = Helper::instance) hub->onEnterScene.Raise(sceneName);
    if (MusicManager* m = MusicManager::instance) m->Play(SceneMusic());
}

void BaseManager::OnApplicationPause(bool) { core::Prefs::Save(); }

}  // namespace presentation
