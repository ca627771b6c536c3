#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "presentation/SoundManager.h"

namespace presentation {

// Keeps the long-lived root object alive across scene loads. Only the first one counts: a second
// one, should it ever be made, destroys its own object so there is never a second root.
class PersistentRoot : public engine::Component {
  public:
    static inline engine::Ref<PersistentRoot> instance;
    void Awake() override;
};

// The event hub on the root object. Only onEnterScene is raised (by the scene managers); nothing
// in the game listens to it yet.
class Helper : public engine::Component {
  public:
    static inline Helper* instance = nullptr;
    engine::Event<const std::string&> onEnterScene;
    void Awake() override;
    void OnDestroy() override;
};

// The base of every scene's manager: makes the root object on first use, counts the scene's visits,
// flushes the stored settings and starts the scene's music.
class BaseManager : public engine::Component {
  public:
    std::string persistentRoot;  // template of the root object; empty: none is made here
    std::string sceneName;           // key of the visit counter
    MusicManager::Type music = MusicManager::Type::None;
    int numofEnterScene = 0;

    // Creates the root object from its template while none exists. The scene wrappers set the
    // fields above and call it right after adding the manager.
    virtual void OnInit();
    void Start() override;
    // Flushes on pause and on resume, so a phone that kills a paused app loses nothing.
    void OnApplicationPause(bool paused) override;

  protected:
    // The track to start on entering; the scene's own by default.
    virtual MusicManager::Type SceneMusic() const { return music; }
};

}  // namespace presentation
