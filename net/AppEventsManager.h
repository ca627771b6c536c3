#pragma once
#include <memory>

#include "sdk/Analytics.h"

namespace net {

// App events (activation), the level reached and the cash bands the player passes.
class AppEventsManager {
  public:
    static AppEventsManager& Instance();
    // Set by the app before the platform layer starts; without it Init only logs.
    std::shared_ptr<sdk::IAppEvents> appEvents;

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

  private:
    static inline std::unique_ptr<AppEventsManager> m_Instance;
};

}  // namespace net
