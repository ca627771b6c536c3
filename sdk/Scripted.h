#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/Sdk.h"

namespace sdk {

// The services tests and scripts get: nothing happens until the test says so (the Deliver… calls or
// raising the events directly), and every call is recorded in `calls` as "Name arg1 arg2".
struct CallLog {
    std::vector<std::string> calls;
    void Record(std::string line) { calls.push_back(std::move(line)); }
    // How many recorded calls start with `prefix`.
    int Count(const std::string& prefix) const;
};

class ScriptedPhone final : public IPhoneHelper, public CallLog {
  public:
    std::string versionCode = "1", versionName = "1.0.0", clipboard;
    bool isLink = false;
    std::vector<std::string> toasts;
    std::string GetVersionCode() override;
    std::string GetVersionName() override;
    void ShowToast(const std::string& text, int type) override;
    void ExitGame() override;
    void Share(const std::string& content, const std::string& title) override;
    void Copy(const std::string& content, const std::string& tip) override;
    std::string Paste() override;
    bool GetIsLink() override;
};

class ScriptedAds final : public IAdNetwork, public CallLog {
  public:
    std::set<std::string> available;  // what HasRewardedVideo answers
    std::string lastShown;
    void LoadPlugins(const std::vector<std::string>& ids) override;
    void RequestRewardedVideo(const std::string& id) override;
    bool HasRewardedVideo(const std::string& id) override;
    void ShowRewardedVideo(const std::string& id) override;
    // Marks the unit available and raises the loaded event.
    void DeliverLoaded(const std::string& id);
    // Reward then closed for the last shown unit (a video watched to its end).
    void DeliverWatched();
};

class ScriptedStore final : public IStore, public CallLog {
  public:
    std::vector<ProductDefinition> registered;
    std::vector<Product> products;
    std::string lastRequested, errorCode, errorMessage;
    bool platformStore = true;
    void Initialize(const std::vector<ProductDefinition>& defs) override;
    bool IsPlatformStore() const override { return platformStore; }
    std::vector<Product> Products() const override { return products; }
    std::optional<Product> WithID(const std::string& id) const override;
    void InitiatePurchase(const std::string& id, const std::string& payload) override;
    std::string LastStoreSpecificPurchaseErrorCode() const override { return errorCode; }
    std::string LastPurchaseFailureDescription() const override { return errorMessage; }
    // Products from the registered definitions, then OnInitialized.
    void DeliverInitialized();
    void DeliverPurchase(const std::string& id);
    void DeliverFailure(const std::string& id, PurchaseFailureReason reason);
};

class ScriptedTokenOfferWall final : public ITokenOfferWall, public CallLog {
  public:
    bool available = false;
    void SetClientSideCallbacks(bool on) override;
    std::string GetAdvertiserId() override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override;
    bool IsOfferwallAvailable() override;
    void ShowOfferwall() override;
    void DeliverCredit(int credits, int totalCredits);
};

class ScriptedCoinOfferWall final : public ICoinOfferWall, public CallLog {
  public:
    bool connected = false, ready = false;
    void DeliverConnected();
    void DeliverBalance(int balance);
    bool IsConnected() override;
    void Connect(const std::string& key) override;
    void CreatePlacement(const std::string& name) override;
    bool IsContentReady(const std::string& p) override;
    bool IsContentAvailable(const std::string& p) override;
    void RequestContent(const std::string& p) override;
    void ShowContent(const std::string& p) override;
    void GetCurrencyBalance() override;
    void ShowDefaultEarnedCurrencyAlert() override;
    void ActionRequestCompleted(const std::string& id) override;
};

class EventLog;

class ScriptedEventAnalytics final : public IEventAnalytics, public CallLog {
  public:
    std::shared_ptr<EventLog> log;  // optional JSON-lines copy
    // Event names in order (LogEvent and LogTimedEvent).
    std::vector<std::string> events;
    void Configure(bool crash, bool logging, const std::string& level, const std::string& version) override;
    void Start(const std::string& key) override;
    std::string AgentVersion() override { return "scripted"; }
    std::string ReleaseVersion() override { return "scripted"; }
    void SetReportLocation(bool on) override;
    int LogEvent(const std::string& name) override;
    int LogTimedEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    void EndTimedEvent(const std::string& name) override;
};

class ScriptedAppEvents final : public IAppEvents, public CallLog {
  public:
    bool initialised = false;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    bool IsInitialized() override { return initialised; }
    void Init(std::function<void()> onInit, std::function<void(bool)> onHide) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;
};

class ScriptedAttribution final : public IAttribution, public CallLog {
  public:
    void SetDevKey(const std::string& key) override;
    void SetIsDebug(bool on) override;
    void SetAppID(const std::string& id) override;
    void Init(const std::string& key) override;
    void GetConversionData(const std::string& receiver) override;
};

// A scripted set; `sdk` holds the same objects as the typed members. When `log` is given, the
// analytics of the set are also written as JSON lines there (so scripted sessions leave the same
// events.jsonl a desktop one does).
struct ScriptedSdk {
    std::shared_ptr<ScriptedPhone> phone = std::make_shared<ScriptedPhone>();
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<ScriptedTokenOfferWall> tokenOfferWall = std::make_shared<ScriptedTokenOfferWall>();
    std::shared_ptr<ScriptedCoinOfferWall> coinOfferWall = std::make_shared<ScriptedCoinOfferWall>();
    std::shared_ptr<ScriptedEventAnalytics> eventAnalytics = std::make_shared<ScriptedEventAnalytics>();
    std::shared_ptr<ScriptedAppEvents> appEvents = std::make_shared<ScriptedAppEvents>();
    std::shared_ptr<ScriptedAttribution> attribution = std::make_shared<ScriptedAttribution>();
    Sdk sdk;
    // The script commands act only on the set the run chose.
    bool inUse = true;
    explicit ScriptedSdk(bool writeEventLog = false);
};

// Script commands "sdk EVENT ARGS..." that deliver the set's events (see the usage text), and
// "expect sdk-call PREFIX [COUNT]". The set must outlive the script.
void RegisterSdkScriptCommands(ScriptedSdk& set);

}  // namespace sdk
