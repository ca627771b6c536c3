#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/OfferWalls.h"

namespace core {
class PlayState;
}

namespace platform {

// The offer wall whose credits raise the cash tokens. Long-lived.
class TokenOfferWallManager : public engine::Component {
  public:
    core::GameServices* services = nullptr;  // tells the player through its platform; null: logged
    std::string appKey;
    // Raised after a credit was stored.
    engine::Event<> UpdateCredited;
    std::shared_ptr<sdk::ITokenOfferWall> sdk;
    core::PlayState* play = nullptr;  // credited with the wall's tokens

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void ShowContent();
    void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& dict);
};

// The offer wall whose currency balance is paid as coins. Long-lived.
class CoinOfferWallManager : public engine::Component {
  public:
    core::GameServices* services = nullptr;  // tells the player through its platform; null: logged
    std::string PlaceName = "offerwall";
    std::string sdkKey;
    engine::Event<> UpdateCoinOfferWallBalance;
    std::shared_ptr<sdk::ICoinOfferWall> sdk;
    core::PlayState* play = nullptr;  // credited with the wall's new currency

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowContent();
    void RequestContent();
    void UpdateBalance();
    void HandleGetCurrencyBalanceResponse(const std::string& currencyName, int balance);

    bool hasPlacement() const { return !placement_.empty(); }
    // Failed connects and content requests in a row (paces the retries).
    int failuresInARow() const { return failures_; }

  private:
    void Subscribe();
    void Connect();
    void RetryLater(bool connect);
    static engine::Routine Retry(CoinOfferWallManager* self, double delay, bool connect, int generation);
    static engine::Routine Poll(CoinOfferWallManager* self, int generation);

    std::string placement_;
    bool subscribed_ = false;
    bool polling_ = false;
    bool retryPending_ = false;
    int failures_ = 0;
    int generation_ = 0;  // subscriptions of one enable period
};

}  // namespace platform
