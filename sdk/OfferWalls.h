#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace sdk {

// The offer wall that credits cash tokens.
class ITokenOfferWall {
  public:
    virtual ~ITokenOfferWall() = default;
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual std::string GetAdvertiserId() = 0;
    virtual void ValidateIntegration() = 0;
    // Starts the offer-wall unit only.
    virtual void Init(const std::string& appKey) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual bool IsOfferwallAvailable() = 0;
    virtual void ShowOfferwall() = 0;

    engine::Event<> OnOfferwallOpened;
    engine::Event<> OnOfferwallClosed;
    engine::Event<int, std::string> OnOfferwallShowFailed;                  // code, description
    engine::Event<std::map<std::string, std::string>> OnOfferwallAdCredited;  // "credits", "totalCredits"
    engine::Event<std::string> OnGetOfferwallCreditsFailed;
    engine::Event<bool> OnOfferwallAvailable;
};

// The offer wall whose currency balance the game pays as coins. One content placement per name.
class ICoinOfferWall {
  public:
    virtual ~ICoinOfferWall() = default;
    virtual bool IsConnected() = 0;
    virtual void Connect(const std::string& sdkKey) = 0;
    virtual void CreatePlacement(const std::string& name) = 0;
    virtual bool IsContentReady(const std::string& placement) = 0;
    virtual bool IsContentAvailable(const std::string& placement) = 0;
    virtual void RequestContent(const std::string& placement) = 0;
    virtual void ShowContent(const std::string& placement) = 0;
    // Answered by OnGetCurrencyBalanceResponse or its failure.
    virtual void GetCurrencyBalance() = 0;
    virtual void ShowDefaultEarnedCurrencyAlert() = 0;
    virtual void ActionRequestCompleted(const std::string& requestId) = 0;

    engine::Event<> OnConnectSuccess;
    engine::Event<> OnConnectFailure;
    engine::Event<std::string> OnRequestSuccess;
    engine::Event<std::string, std::string> OnRequestFailure;  // placement, error
    engine::Event<std::string> OnContentReady;
    engine::Event<std::string> OnContentShow;
    engine::Event<std::string> OnContentDismiss;
    engine::Event<std::string> OnClick;
    engine::Event<std::string, std::string, std::string> OnPurchaseRequest;    // placement, request id, product id
    engine::Event<std::string, std::string, std::string, int> OnRewardRequest;  // placement, request id, item, quantity
    engine::Event<std::string> OnVideoStart;
    engine::Event<std::string, std::string> OnVideoError;
    engine::Event<std::string> OnVideoComplete;
    engine::Event<std::string, int> OnAwardCurrencyResponse;  // currency name, balance
    engine::Event<std::string> OnAwardCurrencyResponseFailure;
    engine::Event<std::string, int> OnSpendCurrencyResponse;
    engine::Event<std::string> OnSpendCurrencyResponseFailure;
    engine::Event<std::string, int> OnGetCurrencyBalanceResponse;
    engine::Event<std::string> OnGetCurrencyBalanceResponseFailure;
    engine::Event<std::string, int> OnEarnedCurrency;
};

}  // namespace sdk
