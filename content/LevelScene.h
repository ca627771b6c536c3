#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/SoundManager.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace core {
class GameServices;
class Catalogue;
class PlayState;
}

namespace content {

// The level select's wiring: adds the LevelManager and hands it the screen, the grid and its view.
class LevelScene : public engine::Component {
  public:
    std::string gameMaster;
    std::string sceneName = "LevelScene";
    presentation::MusicManager::Type music = presentation::MusicManager::Type::Menu;
    engine::Ref<engine::RectTransform> mainUI;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::string levelButton;
    core::PlayState* play = nullptr;
    core::GameServices* services = nullptr;
    const core::Catalogue* catalogue = nullptr;

    void OnInit();
};

}  // namespace content
