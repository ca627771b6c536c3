#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "core/GameServices.h"
#include "presentation/SoundManager.h"

namespace presentation {

// Keeps the long-lived root object alive across scene loads (its builder makes only one).
class PersistentRoot : public engine::Component {
  public:
    void Awake() override;
};

// The base of every scene's manager: makes the root object on first use, counts the scene's visits,
// flushes the stored settings and starts the scene's music.
class BaseManager : public engine::Component {
  public:
    std::string persistentRoot;  // template of the root object; empty: none is made here
    std::string sceneName;           // key of the visit counter
    core::GameServices* services = nullptr;  // starts the scene's music; set by the scene wrapper
    MusicManager::Type music = MusicManager::Type::None;
    int numofEnterScene = 0;

    // Asks the root object's template for the root (its builder makes it once and then hands back
    // the same one). The scene wrappers set the fields above and call it right after adding the manager.
    virtual void OnInit();
    void Start() override;
    // Flushes on pause and on resume, so a phone that kills a paused app loses nothing.
    void OnApplicationPause(bool paused) override;

  protected:
    core::GameServices& Services() const { return services ? *services : core::GameServices::Unwired(); }
    // The track to start on entering; the scene's own by default.
    virtual MusicManager::Type SceneMusic() const { return music; }
};

}  // namespace presentation
