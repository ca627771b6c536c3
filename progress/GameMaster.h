#pragma once
#include "core/DailyGift.h"
#include "engine/core/Component.h"

namespace core {
class GameServices;
class PlayState;
}  // namespace core

namespace progress {

// The long-lived root object's own behaviour: it keeps itself alive across scene loads and pays the daily gift on the first frame of each new day (also past midnight while
// the game runs). The shell services beside it are built by the root's template.
class GameMaster : public engine::Component {
  public:
    core::PlayState* play = nullptr;        // paid the daily gift; set by the root's builder
    core::GameServices* services = nullptr;  // its toast tells the player; set by the root's builder
    core::DailyGift gift;

    void Awake() override;
    void Update() override;
    // Pays 1000 coins and shows the toast when the local date is a later day than the last gift's.
    void CheckIsNextDay();
};

}  // namespace progress
