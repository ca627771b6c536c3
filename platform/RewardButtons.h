#pragma once
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace platform {

// The free-coins video: the platform manager pays 20 coins when the reward arrives.
void ShowFreeCoinVideo(core::GameServices& services);

// The free-coins video button: the platform manager pays 20 coins when the reward arrives.
class AdReward : public engine::Component {
  public:
    engine::Ref<engine::Button> reward;
    core::GameServices* services = nullptr;
    void Start() override;
};

// Opens the token offer wall.
class TokenOfferWallButton : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    core::GameServices* services = nullptr;
    void Start() override;
};

// The coin offer wall's own button does nothing on click; a template that wants the wall binds
// CoinOfferWallManager::ShowContent to a button instead.
class CoinOfferWallButton : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    void Start() override;
    void OnClick() {}
};

}  // namespace platform
