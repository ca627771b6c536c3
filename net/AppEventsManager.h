#pragma once
#include <memory>

#include "sdk/Analytics.h"

namespace core {
class IAnalyticsService;
}

namespace net {

// App events (activation), the level reached and the cash bands the player passes. Made by the
// platform layer and shared with the service's callbacks, which hold it weakly.
class AppEventsManager : public std::enable_shared_from_this<AppEventsManager> {
  public:
    // Set before Init; without the service Init only logs, without analytics the events are logged.
    std::shared_ptr<sdk::IAppEvents> appEvents;
    core::IAnalyticsService* analytics = nullptr;

    void Init();
    void InitCallback();
    void ActivatedApp();
    // The hide handler: the game pauses while the service covers it.
    static void OnHideGame(bool isGameShown);
    // "AchievedLevel" with the current level number.
    void AchievedLevel(int levelNumber);
    // The band event of `totalCash` (after the payment), once per installation and band.
    void AnalyticsCash(double totalCash);
    // The band event name for a total, or nothing for a negative one.
    static const char* CashBandEvent(double totalCash);
};

}  // namespace net
