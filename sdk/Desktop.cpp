/*
 * Plays the part of the phone, ad, store, offer-wall and analytics services on a desktop.
 * MakeDesktopSdk builds one object per service interface and shares a scheduler, a view and an
 * event log among them. A request usually returns at once, and its answer follows as an event
 * raised from a scheduled callback or from the view's reply. Loaded videos, the catalogue and
 * finished tasks live in the service objects, while the coin wall's balance lives in a file. The
 * callbacks hold a bare `this`, so a service must outlive the answers it still owes.
 */
#include "sdk/Desktop.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"
#include "sdk/EventLog.h"

namespace sdk {
namespace {

using engine::Cat;
using engine::Log;
using Ui = std::shared_ptr<IDesktopUi>;

// Always two decimals: 4.99 gives "$4.99" and 5 gives "$5.00". snprintf cuts off whatever would
// not fit the buffer.
std::string PriceText(double price) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", price);
    return buf;
}

// "1.2.3" -> 10203: the build's version as a version code.
std::string VersionCode(std::string_view version) {
    // Parts that are absent or unreadable keep their zero, so "2.5" gives 20500.
    int parts[3] = {0, 0, 0};
    int i = 0;
    const char* p = version.data();
    const char* end = p + version.size();
    while (p < end && i < 3) {
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        // Stops at the first part that is not a number and keeps what was read: "1.2b" gives
        // 10200.
        if (ec != std::errc()) break;
        ++i;
        p = next;
        if (p < end && *p == '.') ++p;
    }
    // Each part has two decimal digits of room, so the second and third must stay below 100 for
    // codes to sort like versions: "1.10.0" gives 11000, above "1.9.9" with 10909.
    return std::to_string(parts[0] * 10000 + parts[1] * 100 + parts[2]);
}

class DesktopPhone final : public IPhoneHelper {
  public:
    // The setting is copied here, so a later change to Settings does not reach this object.
    DesktopPhone(const Settings& s, Ui ui) : isLink_(s.is_link), ui_(std::move(ui)) {}
    std::string GetVersionCode() override { return VersionCode(engine::Device::Version()); }
    std::string GetVersionName() override { return std::string(engine::Device::Version()); }
    // The int argument is ignored. Without a view the text goes to the log, so callers need not
    // check for one.
    void ShowToast(const std::string& text, int) override {
        if (ui_) ui_->Toast(text);
        else Log::Info(Cat("Toast: ", text));
    }
    // With a view, the quit request waits for the player's yes; any other answer leaves the game
    // running. Without one there is nobody to ask, so it quits directly.
    void ExitGame() override {
        if (!ui_) {
            engine::Device::RequestQuit();
            return;
        }
        ui_->AskQuit([] {
            Log::Info("Quit confirmed");
            engine::Device::RequestQuit();
        });
    }
    void Share(const std::string& content, const std::string& title) override {
        // A desktop has no share sheet: the text goes to the clipboard, and the player is told so.
        engine::Device::SetClipboard(content);
        Log::Info(Cat("Share '", title, "': copied to the clipboard"));
        ShowToast("Share text copied to the clipboard", 0);
    }
    void Copy(const std::string& content, const std::string& tip) override {
        engine::Device::SetClipboard(content);
        // An empty tip means a silent copy.
        if (!tip.empty()) ShowToast(tip, 0);
    }
    std::string Paste() override { return engine::Device::GetClipboard(); }
    bool GetIsLink() override { return isLink_; }

  private:
    bool isLink_;
    Ui ui_;
};

// A unit's id moves from loading_ to loaded_ and leaves loaded_ when the video is shown, so each
// showing needs a new request.
class DesktopAds final : public IAdNetwork {
  public:
    DesktopAds(const Settings& s, Ui ui, std::shared_ptr<Scheduler> sched)
        : loadDelay_(s.video_load_delay), length_(s.video_length), ui_(std::move(ui)), sched_(std::move(sched)) {}
    void LoadPlugins(const std::vector<std::string>& ids) override {
        // An empty unit list still gets its answer, with an empty id.
        std::string first = ids.empty() ? std::string() : ids.front();
        sched_->After(0.5, [this, first] { OnSdkInitializedEvent.Raise(first); });
    }
    void RequestRewardedVideo(const std::string& id) override {
        // A unit that is loading or already loaded is not queued again, and the repeated request
        // raises no event of its own.
        if (loaded_.count(id) || loading_.count(id)) return;
        loading_.insert(id);
        sched_->After(loadDelay_, [this, id] {
            // Both sets are updated before the event, so a listener that calls HasRewardedVideo or
            // ShowRewardedVideo at once finds the video ready.
            loading_.erase(id);
            loaded_.insert(id);
            OnRewardedVideoLoadedEvent.Raise(id);
        });
    }
    bool HasRewardedVideo(const std::string& id) override { return loaded_.count(id) != 0; }
    void ShowRewardedVideo(const std::string& id) override {
        // erase both tests for the video and uses it up. It runs before the view check, so a
        // loaded video is spent even when there is no view to show it.
        if (!loaded_.erase(id) || !ui_) {
            // The failure goes through the scheduler like the other delayed answers, with a delay
            // of zero.
            sched_->After(0, [this, id] { OnRewardedVideoFailedToPlayEvent.Raise(id, "no video ready"); });
            return;
        }
        OnRewardedVideoShownEvent.Raise(id);
        ui_->ShowVideoBreak(length_, [this, id](bool watched) {
            // The reward comes before the close, so by the time a listener hears the close it
            // already knows whether the video paid. A break closed early raises the close alone.
            if (watched) OnRewardedVideoReceivedRewardEvent.Raise(id, "break", 1.0f);
            OnRewardedVideoClosedEvent.Raise(id);
        });
    }

  private:
    double loadDelay_, length_;
    Ui ui_;
    std::shared_ptr<Scheduler> sched_;
    std::set<std::string> loaded_, loading_;
};

class DesktopStore final : public IStore {
  public:
    DesktopStore(Ui ui, std::shared_ptr<Scheduler> sched) : ui_(std::move(ui)), sched_(std::move(sched)) {}
    void Initialize(const std::vector<ProductDefinition>& defs) override {
        sched_->After(0.3, [this, defs] {
            // A failed start returns before touching products_, so a catalogue from an earlier
            // successful call stays in place.
            if (defs.empty()) {
                OnInitializeFailed.Raise(InitializationFailureReason::NoProductsAvailable);
                return;
            }
            // A repeated call replaces the catalogue instead of appending to it, which also drops
            // receipts stored by earlier purchases.
            products_.clear();
            for (const auto& d : defs) {
                Product p;
                p.definition = d;
                p.availableToPurchase = true;
                // A definition without a title shows its id, so the store sheet has something to
                // name.
                p.localizedTitle = d.title.empty() ? d.id : d.title;
                p.localizedPrice = d.price;
                p.localizedPriceString = PriceText(d.price);
                p.localizedDescription = "Coin pack (demo store)";
                p.isoCurrencyCode = "USD";
                products_.push_back(p);
            }
            // Set before the event, because a listener may start a purchase from inside it and
            // InitiatePurchase refuses while this is false.
            initialised_ = true;
            OnInitialized.Raise();
        });
    }
    bool IsPlatformStore() const override { return false; }
    std::vector<Product> Products() const override { return products_; }
    // Returns a copy, so changing the result leaves the catalogue as it was; an unknown id gives
    // nullopt.
    std::optional<Product> WithID(const std::string& id) const override {
        for (const auto& p : products_) {
            if (p.definition.id == id) return p;
        }
        return std::nullopt;
    }
    void InitiatePurchase(const std::string& id, const std::string& payload) override {
        auto product = WithID(id);
        if (!product || !initialised_) {
            // The failure event needs a Product, so a blank one carrying just the requested id
            // tells listeners which purchase failed. This path also answers purchases made before
            // Initialize has finished, and it answers within the call.
            Product unknown;
            unknown.definition.id = id;
            Fail(unknown, PurchaseFailureReason::ProductUnavailable, "unknown product");
            return;
        }
        if (!ui_) {
            Fail(*product, PurchaseFailureReason::PurchasingUnavailable, "no store sheet can be shown");
            return;
        }
        Log::Info(Cat("Demo store: purchase of ", id, " (payload ", payload, ")"));
        IDesktopUi::StoreSheet sheet{product->localizedTitle, product->localizedPriceString,
                                     "demo store: no money is charged"};
        // The sheet may be answered long after this call returns, so the product is captured by
        // value. The lambda is mutable because it writes the transaction id and receipt into that
        // copy.
        ui_->ShowStoreSheet(sheet, [this, p = *product](bool buy) mutable {
            if (!buy) {
                Fail(p, PurchaseFailureReason::UserCancelled, "the player cancelled");
                return;
            }
            // The counter starts at zero in each run, so the first purchase is "demo-1" and ids
            // repeat after a restart. A cancelled sheet uses up no number.
            p.transactionID = Cat("demo-", ++transactions_);
            p.receipt = Cat(R"({"Store":"DemoStore","TransactionID":")", p.transactionID, R"(","Payload":"none"})");
            // The catalogue entry is updated before the event, so a listener that looks the
            // product up again finds the same receipt.
            for (auto& q : products_) {
                if (q.definition.id == p.definition.id) q = p;
            }
            OnPurchaseComplete.Raise(p);
        });
    }
    std::string LastStoreSpecificPurchaseErrorCode() const override { return lastCode_; }
    std::string LastPurchaseFailureDescription() const override { return lastMessage_; }

  private:
    // Code and message are stored before the event, so a listener can read the details of this
    // failure through the two Last... getters. They keep their values until the next failure; a
    // successful purchase does not clear them.
    void Fail(const Product& p, PurchaseFailureReason reason, const std::string& message) {
        lastCode_ = ToString(reason);
        lastMessage_ = message;
        OnPurchaseFailed.Raise(p, reason);
    }
    Ui ui_;
    std::shared_ptr<Scheduler> sched_;
    std::vector<Product> products_;
    bool initialised_ = false;
    int transactions_ = 0;
    std::string lastCode_, lastMessage_;
};

// A balance kept on the "server" of the demo wall: a file in the data folder, so that it survives
// restarts as a real service's balance would.
class StoredBalance {
  public:
    explicit StoredBalance(std::string name) : name_(std::move(name)) {}
    int Read() const {
        std::ifstream in(engine::DataDir::File(name_));
        int v = 0;
        // A missing file, text that is not a number, a number too large for int and a negative one
        // all read as a balance of 0.
        if (in >> v && v >= 0) return v;
        return 0;
    }
    void Write(int v) const {
        // Truncates first, so a shorter number leaves no digits of the old one behind: 5 written
        // over 120 must not read as 520.
        std::ofstream out(engine::DataDir::File(name_), std::ios::trunc);
        out << v << '\n';
        if (!out) Log::Warning(Cat("Demo offer wall: cannot store its balance in ", name_));
    }

  private:
    std::string name_;
};

// Finished tasks and the running total are kept in memory, so both start afresh with each run.
class DesktopTokenOfferWall final : public ITokenOfferWall {
  public:
    DesktopTokenOfferWall(Ui ui, std::shared_ptr<Scheduler> sched) : ui_(std::move(ui)), sched_(std::move(sched)) {}
    void SetClientSideCallbacks(bool) override {}
    std::string GetAdvertiserId() override { return engine::Device::UniqueIdentifier(); }
    void ValidateIntegration() override { Log::Info("Demo offer wall (tokens): integration is the desktop stand-in"); }
    void Init(const std::string& appKey) override {
        Log::Info(Cat("Demo offer wall (tokens) started with key ", appKey));
        sched_->After(1.0, [this] {
            // Availability stands for having a view, which is why ShowOfferwall can use ui_
            // without a null check once available_ is true. The event is raised in either case,
            // carrying false when there is no view.
            available_ = ui_ != nullptr;
            OnOfferwallAvailable.Raise(available_);
        });
    }
    void OnApplicationPause(bool) override {}
    bool IsOfferwallAvailable() override { return available_; }
    void ShowOfferwall() override {
        if (!available_) {
            OnOfferwallShowFailed.Raise(509, "offer wall not available");
            return;
        }
        // The sheet gets a copy of the tasks, so tasks finished during an earlier opening arrive
        // already marked as done.
        IDesktopUi::OfferWallSheet sheet{"Token tasks (demo)", "tokens", tasks_};
        OnOfferwallOpened.Raise();
        ui_->ShowOfferWall(
            sheet,
            [this](int i) {
                // The index comes from the view, so it is checked before use. The done flag makes
                // a repeated credit for the same task pay nothing.
                if (i < 0 || i >= static_cast<int>(tasks_.size()) || tasks_[i].done) return;
                tasks_[i].done = true;
                total_ += tasks_[i].reward;
                // "credits" is this task's reward and "totalCredits" the sum so far: after the 150
                // task, finishing the 300 one sends "300" and "450".
                OnOfferwallAdCredited.Raise(
                    {{"credits", std::to_string(tasks_[i].reward)}, {"totalCredits", std::to_string(total_)}});
            },
            [this] { OnOfferwallClosed.Raise(); });
    }

  private:
    Ui ui_;
    std::shared_ptr<Scheduler> sched_;
    bool available_ = false;
    int total_ = 0;
    std::vector<IDesktopUi::OfferTask> tasks_ = {
        {"Demo task: solve any level", 150}, {"Demo task: find a bonus word", 300}, {"Demo task: open the shop", 500}};
};

// Readiness is one flag for the whole wall: the placement names are passed back in events but do
// not select different content. The usual order is Connect, RequestContent, then ShowContent once
// the content is ready.
class DesktopCoinOfferWall final : public ICoinOfferWall {
  public:
    DesktopCoinOfferWall(Ui ui, std::shared_ptr<Scheduler> sched)
        : ui_(std::move(ui)), sched_(std::move(sched)), balance_("demo-offerwall-coins") {}
    bool IsConnected() override { return connected_; }
    void Connect(const std::string&) override {
        // Calls made while a connection is pending are dropped, so one OnConnectSuccess answers
        // them together.
        if (connecting_) return;
        connecting_ = true;
        sched_->After(0.5, [this] {
            connecting_ = false;
            connected_ = true;
            OnConnectSuccess.Raise();
        });
    }
    void CreatePlacement(const std::string& name) override { placement_ = name; }
    bool IsContentReady(const std::string&) override { return ready_; }
    bool IsContentAvailable(const std::string&) override { return ready_; }
    void RequestContent(const std::string& name) override {
        if (requesting_) return;
        requesting_ = true;
        sched_->After(0.5, [this, name] {
            // Cleared before any event, so a listener may issue the next request from inside its
            // handler.
            requesting_ = false;
            if (!ui_) {
                OnRequestFailure.Raise(name, "no view for the offer wall");
                return;
            }
            OnRequestSuccess.Raise(name);
            // Set between the two events: a listener to OnRequestSuccess still sees the content as
            // not ready, while one to OnContentReady can show it at once.
            ready_ = true;
            OnContentReady.Raise(name);
        });
    }
    void ShowContent(const std::string& name) override {
        if (!ready_ || !ui_) return;
        // Showing uses the content up, so another RequestContent has to succeed before the wall
        // can open again.
        ready_ = false;
        OnContentShow.Raise(name);
        IDesktopUi::OfferWallSheet sheet{"Coin tasks (demo)", "coins", tasks_};
        ui_->ShowOfferWall(
            sheet,
            [this](int i) {
                if (i < 0 || i >= static_cast<int>(tasks_.size()) || tasks_[i].done) return;
                tasks_[i].done = true;
                // The balance is read from the file for each credit instead of being cached. From
                // a stored 30, finishing the 15 task writes 45, while the event below reports just
                // the 15.
                int b = balance_.Read() + tasks_[i].reward;
                balance_.Write(b);
                OnEarnedCurrency.Raise("Coins", tasks_[i].reward);
            },
            [this, name] { OnContentDismiss.Raise(name); });
    }
    void GetCurrencyBalance() override {
        // The file is read when the answer is delivered, so a credit made during the delay is
        // included.
        sched_->After(0.2, [this] { OnGetCurrencyBalanceResponse.Raise("Coins", balance_.Read()); });
    }
    void ShowDefaultEarnedCurrencyAlert() override {
        if (ui_) ui_->Toast("Offer wall: coins earned, they arrive in a moment");
    }
    void ActionRequestCompleted(const std::string& id) override { Log::Info(Cat("Demo offer wall: request ", id, " completed")); }

  private:
    Ui ui_;
    std::shared_ptr<Scheduler> sched_;
    StoredBalance balance_;
    bool connected_ = false, connecting_ = false, ready_ = false, requesting_ = false;
    std::string placement_;
    std::vector<IDesktopUi::OfferTask> tasks_ = {
        {"Demo task: play one level", 30}, {"Demo task: shuffle the wheel", 15}, {"Demo task: use a hint", 45}};
};

// Turns the calls into log entries, and the logging calls return 0 for success.
class DesktopEventAnalytics final : public IEventAnalytics {
  public:
    explicit DesktopEventAnalytics(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}
    void Configure(bool crash, bool logging, const std::string& level, const std::string& version) override {
        log_->Write("flurry", "configure",
                    {{"crashReporting", crash ? "true" : "false"}, {"logging", logging ? "true" : "false"},
                     {"logLevel", level}, {"appVersion", version}});
    }
    void Start(const std::string&) override { log_->Write("flurry", "start"); }
    std::string AgentVersion() override { return "desktop-1"; }
    std::string ReleaseVersion() override { return "desktop-1.0"; }
    void SetReportLocation(bool) override {}
    int LogEvent(const std::string& name) override {
        log_->Write("flurry", name);
        return 0;
    }
    // A timed event is written once, at its start, with its parameters; its end adds no entry, so
    // the log holds no duration from here.
    int LogTimedEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        log_->Write("flurry", name, params);
        return 0;
    }
    void EndTimedEvent(const std::string&) override {}

  private:
    std::shared_ptr<EventLog> log_;
};

class DesktopAppEvents final : public IAppEvents {
  public:
    DesktopAppEvents(std::shared_ptr<EventLog> log, std::shared_ptr<Scheduler> sched)
        : log_(std::move(log)), sched_(std::move(sched)) {}
    bool IsInitialized() override { return initialised_; }
    // onHide is not kept or called, since nothing covers the game here.
    void Init(std::function<void()> onInit, std::function<void(bool)>) override {
        sched_->After(0, [this, onInit] {
            // Set before onInit runs, so a callback that checks IsInitialized sees true. An empty
            // onInit is allowed, and the test is needed because calling an empty std::function
            // throws.
            initialised_ = true;
            if (onInit) onInit();
        });
    }
    void ActivateApp() override { log_->Write("app_events", "activate"); }
    void LogAppEvent(const std::string& name) override { log_->Write("app_events", name); }

  private:
    std::shared_ptr<EventLog> log_;
    std::shared_ptr<Scheduler> sched_;
    bool initialised_ = false;
};

class DesktopAttribution final : public IAttribution {
  public:
    DesktopAttribution(const Settings& s, std::shared_ptr<EventLog> log, std::shared_ptr<Scheduler> sched)
        : nonOrganic_(s.non_organic), log_(std::move(log)), sched_(std::move(sched)) {}
    void SetDevKey(const std::string&) override {}
    void SetIsDebug(bool) override {}
    void SetAppID(const std::string& id) override { appId_ = id; }
    // Logs the app id known at this moment, so SetAppID has to come first for it to appear.
    void Init(const std::string&) override { log_->Write("attribution", "init", {{"appId", appId_}}); }
    void GetConversionData(const std::string&) override {
        std::string status = nonOrganic_ ? "Non-organic" : "Organic";
        // Listeners get a JSON text such as {"af_status":"Organic","is_first_launch":"true"},
        // where the launch flag is a string, not a boolean. Each call sends its own answer, and
        // the receiver name is ignored because answers travel by event.
        sched_->After(1.0, [this, status] {
            log_->Write("attribution", "conversion_data", {{"af_status", status}});
            OnConversionData.Raise(Cat(R"({"af_status":")", status, R"(","is_first_launch":"true"})"));
        });
    }

  private:
    bool nonOrganic_;
    std::shared_ptr<EventLog> log_;
    std::shared_ptr<Scheduler> sched_;
    std::string appId_;
};

}  // namespace

Sdk MakeDesktopSdk(const Settings& settings, std::shared_ptr<IDesktopUi> ui) {
    Sdk set;
    // One log is shared by the three analytics services; their shared pointers keep it alive after
    // this function returns.
    auto log = std::make_shared<EventLog>();
    set.phone = std::make_shared<DesktopPhone>(settings, ui);
    // The scheduler comes with the Sdk object and must not be null, since the services call it
    // unchecked. Sharing it puts their delays on a single clock, and their delayed answers depend
    // on it being run.
    set.ads = std::make_shared<DesktopAds>(settings, ui, set.scheduler);
    set.store = std::make_shared<DesktopStore>(ui, set.scheduler);
    set.tokenOfferWall = std::make_shared<DesktopTokenOfferWall>(ui, set.scheduler);
    set.coinOfferWall = std::make_shared<DesktopCoinOfferWall>(ui, set.scheduler);
    set.eventAnalytics = std::make_shared<DesktopEventAnalytics>(log);
    set.appEvents = std::make_shared<DesktopAppEvents>(log, set.scheduler);
    set.attribution = std::make_shared<DesktopAttribution>(settings, log, set.scheduler);
    return set;
}

// The switch has no default, so compilers that check enum switches can point out a newly added
// reason. A value outside the enum falls through to "Unknown".
const char* ToString(InitializationFailureReason r) {
    switch (r) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

// DesktopStore::Fail stores these names as its last error code, so changing a spelling changes
// what LastStoreSpecificPurchaseErrorCode reports.
const char* ToString(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

}  // namespace sdk
