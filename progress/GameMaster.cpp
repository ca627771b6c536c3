#include "progress/GameMaster.h"

#include <string>

#include "core/Prefs.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "presentation/BaseManager.h"
#include "core/GameServices.h"

namespace progress {
using namespace engine;

void GameMaster::Awake() {
    gameObject()->AddComponent<presentation::PersistentRoot>();
    gift.Load();
}

void GameMaster::Update() { CheckIsNextDay(); }

void GameMaster::CheckIsNextDay() {
    if (!gift.CheckIsNextDay()) return;
    if (!play) {
        Log::Error("Daily gift: no play state; the coins are not paid");
        return;
    }
    play->CreditCoins(core::DailyGift::kCoins, {core::LedgerReason::DailyGift});  // the new date and the coins land together
    Log::Info("Daily gift: " + std::to_string(core::DailyGift::kCoins) + " coins for " + gift.lastGift().ToString());
    if (services)
        services->Toasts().ShowMessage(std::string(core::DailyGift::kMessage), core::DailyGift::kMessageSeconds);
    else
        Log::Warning("Daily gift: no toast to tell the player");
}

}  // namespace progress
