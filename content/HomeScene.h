#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/SoundManager.h"

namespace core {
class GameServices;
}
namespace engine {
class Button;
}

namespace content {

constexpr int kLoadingSceneIndex = 0;
constexpr int kHomeSceneIndex = 1;

// The home screen's wiring: adds the HomeManager and connects play, shop, cash and settings.
class HomeScene : public engine::Component {
  public:
    std::string gameMaster;  // the root object's template
    std::string sceneName = "HomeScene";
    presentation::MusicManager::Type music = presentation::MusicManager::Type::Menu;
    engine::Ref<engine::Button> zx_play;
    engine::Ref<engine::Button> zx_shop;
    engine::Ref<engine::Button> cashBtn;
    engine::Ref<engine::Button> setBtn;
    core::GameServices* services = nullptr;

    void OnInit();
};

void BuildHomeScene(core::GameServices& services);
// Scene 0: the loading bar, the version, the no-network panel.
void BuildLoadingScene(core::GameServices& services);

}  // namespace content
