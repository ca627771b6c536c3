/*
 * Plays the outside services with objects that note calls as text lines and raise events only when
 * a Deliver method or a script command says so. A manager's call leaves a line and perhaps some
 * state, such as lastShown or registered; a later delivery reads that state to fill in its event.
 * The script commands at the end work on one ScriptedSdk: "sdk" plays the services' side and
 * "expect sdk-call" checks the recorded lines. The wording of those lines therefore matters:
 * scripts match them by prefix, and AdUnits parses one back.
 */
#include "sdk/Scripted.h"

#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/ScriptRunner.h"
#include "sdk/EventLog.h"

namespace sdk {

using engine::Cat;

// A line counts when the prefix sits at its very start; rfind with position 0 looks nowhere else.
// The match is not limited to whole words: "Init" counts both "Initialize 3" and "InitiatePurchase
// a b", and an empty prefix counts every line.
int CallLog::Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
}

std::string ScriptedPhone::GetVersionCode() { return versionCode; }
std::string ScriptedPhone::GetVersionName() { return versionName; }
void ScriptedPhone::ShowToast(const std::string& text, int type) {
    Record(Cat("showToast ", text, " ", type));
    toasts.push_back(text);
}
void ScriptedPhone::ExitGame() { Record("exitGame"); }
void ScriptedPhone::Share(const std::string& content, const std::string& title) {
    Record(Cat("share ", content, " ", title));
}
void ScriptedPhone::Copy(const std::string& content, const std::string& tip) {
    Record(Cat("copy ", content, " ", tip));
    clipboard = content;
}
std::string ScriptedPhone::Paste() {
    Record("paste");
    return clipboard;
}
bool ScriptedPhone::GetIsLink() {
    Record("getIsLink");
    return isLink;
}

void ScriptedAds::LoadPlugins(const std::vector<std::string>& ids) {
    std::string line = "LoadPlugins";
    for (const auto& id : ids) line += " " + id;
    Record(line);
}
void ScriptedAds::RequestRewardedVideo(const std::string& id) { Record("RequestRewardedVideo " + id); }
bool ScriptedAds::HasRewardedVideo(const std::string& id) { return available.count(id) != 0; }
void ScriptedAds::ShowRewardedVideo(const std::string& id) {
    Record("ShowRewardedVideo " + id);
    // A shown unit is used up: HasRewardedVideo answers false for it until DeliverLoaded adds it
    // again. lastShown tells DeliverWatched and the video-reward and video-closed commands which
    // unit to report.
    available.erase(id);
    lastShown = id;
}
void ScriptedAds::DeliverLoaded(const std::string& id) {
    // Inserted before the event, so a handler that asks HasRewardedVideo at once gets true.
    available.insert(id);
    OnRewardedVideoLoadedEvent.Raise(id);
}
// Raises shown, reward and closed in that order for the unit of the last ShowRewardedVideo; before
// any show, lastShown is still empty and the events carry an empty id.
void ScriptedAds::DeliverWatched() {
    OnRewardedVideoShownEvent.Raise(lastShown);
    OnRewardedVideoReceivedRewardEvent.Raise(lastShown, "scripted", 1.0f);
    OnRewardedVideoClosedEvent.Raise(lastShown);
}

void ScriptedStore::Initialize(const std::vector<ProductDefinition>& defs) {
    Record(Cat("Initialize ", defs.size()));
    // Only kept here; products stays as it was until DeliverInitialized turns these definitions
    // into products.
    registered = defs;
}
std::optional<Product> ScriptedStore::WithID(const std::string& id) const {
    for (const auto& p : products) {
        if (p.definition.id == id) return p;
    }
    return std::nullopt;
}
void ScriptedStore::InitiatePurchase(const std::string& id, const std::string& payload) {
    Record(Cat("InitiatePurchase ", id, " ", payload));
    lastRequested = id;
}
void ScriptedStore::DeliverInitialized() {
    // Emptied first, so a second delivery rebuilds the list instead of doubling it.
    products.clear();
    for (const auto& d : registered) {
        Product p;
        p.definition = d;
        p.availableToPurchase = true;
        p.localizedTitle = d.title;
        p.localizedPrice = d.price;
        p.isoCurrencyCode = "USD";
        products.push_back(p);
    }
    OnInitialized.Raise();
}
// An id outside the product list still goes through: it yields a default product with just the id,
// transaction id and receipt filled in. The transaction number is the count of calls recorded so
// far, so after one Initialize and one InitiatePurchase it is scripted-2.
void ScriptedStore::DeliverPurchase(const std::string& id) {
    Product p;
    if (auto known = WithID(id)) p = *known;
    p.definition.id = id;
    p.transactionID = Cat("scripted-", calls.size());
    p.receipt = "{}";
    OnPurchaseComplete.Raise(p);
}
void ScriptedStore::DeliverFailure(const std::string& id, PurchaseFailureReason reason) {
    Product p;
    if (auto known = WithID(id)) p = *known;
    p.definition.id = id;
    // Set before the event, so a handler that reads LastStoreSpecificPurchaseErrorCode finds the
    // code of this failure.
    errorCode = ToString(reason);
    OnPurchaseFailed.Raise(p, reason);
}

void ScriptedTokenOfferWall::SetClientSideCallbacks(bool on) { Record(Cat("SetClientSideCallbacks ", on)); }
std::string ScriptedTokenOfferWall::GetAdvertiserId() { return "scripted-advertiser"; }
void ScriptedTokenOfferWall::ValidateIntegration() { Record("ValidateIntegration"); }
void ScriptedTokenOfferWall::Init(const std::string& appKey) { Record("Init " + appKey); }
void ScriptedTokenOfferWall::OnApplicationPause(bool paused) { Record(Cat("OnApplicationPause ", paused)); }
bool ScriptedTokenOfferWall::IsOfferwallAvailable() { return available; }
void ScriptedTokenOfferWall::ShowOfferwall() { Record("ShowOfferwall"); }
void ScriptedTokenOfferWall::DeliverCredit(int credits, int totalCredits) {
    OnOfferwallAdCredited.Raise({{"credits", std::to_string(credits)}, {"totalCredits", std::to_string(totalCredits)}});
}

void ScriptedCoinOfferWall::DeliverConnected() {
    // Set first, so IsConnected already answers true inside the handlers.
    connected = true;
    OnConnectSuccess.Raise();
}
void ScriptedCoinOfferWall::DeliverBalance(int balance) { OnGetCurrencyBalanceResponse.Raise("Coins", balance); }
bool ScriptedCoinOfferWall::IsConnected() { return connected; }
void ScriptedCoinOfferWall::Connect(const std::string& key) { Record("Connect " + key); }
void ScriptedCoinOfferWall::CreatePlacement(const std::string& name) { Record("CreatePlacement " + name); }
// One flag answers for every placement, here and in IsContentAvailable; RequestContent does not
// change it.
bool ScriptedCoinOfferWall::IsContentReady(const std::string&) { return ready; }
bool ScriptedCoinOfferWall::IsContentAvailable(const std::string&) { return ready; }
void ScriptedCoinOfferWall::RequestContent(const std::string& p) { Record("RequestContent " + p); }
void ScriptedCoinOfferWall::ShowContent(const std::string& p) { Record("ShowContent " + p); }
void ScriptedCoinOfferWall::GetCurrencyBalance() { Record("GetCurrencyBalance"); }
void ScriptedCoinOfferWall::ShowDefaultEarnedCurrencyAlert() { Record("ShowDefaultEarnedCurrencyAlert"); }
void ScriptedCoinOfferWall::ActionRequestCompleted(const std::string& id) { Record("ActionRequestCompleted " + id); }

void ScriptedEventAnalytics::Configure(bool crash, bool logging, const std::string& level, const std::string& version) {
    Record(Cat("Configure ", crash, " ", logging, " ", level, " ", version));
}
void ScriptedEventAnalytics::Start(const std::string& key) { Record("Start " + key); }
void ScriptedEventAnalytics::SetReportLocation(bool on) { Record(Cat("SetReportLocation ", on)); }
int ScriptedEventAnalytics::LogEvent(const std::string& name) {
    Record("LogEvent " + name);
    events.push_back(name);
    // The JSON copy is optional: log is null unless the set was built with writeEventLog or a test
    // assigned one.
    if (log) log->Write("flurry", name);
    return 0;
}
int ScriptedEventAnalytics::LogTimedEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    std::string line = "LogTimedEvent " + name;
    // A map walks its keys in sorted order, so the line does not depend on how the caller filled
    // it: b=2 added before a=1 is still recorded as "LogTimedEvent name a=1 b=2".
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Record(line);
    events.push_back(name);
    if (log) log->Write("flurry", name, params);
    return 0;
}
void ScriptedEventAnalytics::EndTimedEvent(const std::string& name) { Record("EndTimedEvent " + name); }

void ScriptedAppEvents::Init(std::function<void()> init, std::function<void(bool)> hide) {
    Record("Init");
    // Stored without being called; whoever drives the test runs onInit and onHide, and initialised
    // is not changed here.
    onInit = std::move(init);
    onHide = std::move(hide);
}
void ScriptedAppEvents::ActivateApp() { Record("ActivateApp"); }
void ScriptedAppEvents::LogAppEvent(const std::string& name) { Record("LogAppEvent " + name); }

void ScriptedAttribution::SetDevKey(const std::string& key) { Record("SetDevKey " + key); }
void ScriptedAttribution::SetIsDebug(bool on) { Record(Cat("SetIsDebug ", on)); }
void ScriptedAttribution::SetAppID(const std::string& id) { Record("SetAppID " + id); }
void ScriptedAttribution::Init(const std::string& key) { Record("Init " + key); }
void ScriptedAttribution::GetConversionData(const std::string& receiver) { Record("GetConversionData " + receiver); }

// sdk and the typed members share the same objects, so a manager working through an sdk interface
// leaves its calls where the test reads them. The scheduler is not touched and stays the one Sdk
// makes for itself.
ScriptedSdk::ScriptedSdk(bool writeEventLog) {
    if (writeEventLog) eventAnalytics->log = std::make_shared<EventLog>();
    sdk.phone = phone;
    sdk.ads = ads;
    sdk.store = store;
    sdk.tokenOfferWall = tokenOfferWall;
    sdk.coinOfferWall = coinOfferWall;
    sdk.eventAnalytics = eventAnalytics;
    sdk.appEvents = appEvents;
    sdk.attribution = attribution;
}

namespace {

using Result = engine::ScriptRunner::Result;

const char* kUsage =
    "sdk EVENT [ARGS]: ads-init | video-loaded ID|all | video-failed ID | video-expired ID | video-watched | "
    "video-reward | video-closed | store-init | store-unavailable | purchase-ok ID | purchase-failed ID [cancel] | "
    "offerwall-available | ironsource-credit N TOTAL | tapjoy-connect | tapjoy-balance N | conversion TEXT";

// Recovers the ad unit ids from the recorded calls, walking backwards so that the newest
// LoadPlugins line wins. From "LoadPlugins a b" the first 11 characters, the name, are cut off; "
// a b" then gives "a" and "b". With no such call, or one without ids, the list is empty.
std::vector<std::string> AdUnits(const ScriptedAds& ads) {
    for (auto it = ads.calls.rbegin(); it != ads.calls.rend(); ++it) {
        if (it->rfind("LoadPlugins", 0) != 0) continue;
        std::vector<std::string> ids;
        std::string rest = it->substr(11);
        size_t pos = 0;
        while ((pos = rest.find_first_not_of(' ', pos)) != std::string::npos) {
            size_t end = rest.find(' ', pos);
            ids.push_back(rest.substr(pos, end - pos));
            pos = end;
        }
        return ids;
    }
    return {};
}

// Maps one script line to the event it delivers. a[0] is read unchecked, so at least one argument
// must be present. Branches that need an ID also test the argument count, so a command with its ID
// left out drops through to the usage message at the end.
Result Deliver(ScriptedSdk& s, const std::vector<std::string>& a) {
    if (!s.inUse) return Result::Fail("sdk commands need the scripted services (--sdk scripted)");
    const std::string& e = a[0];
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
    auto number = [&](size_t i, int* out) { return engine::ParseInt(arg(i), out); };
    if (e == "ads-init") {
        auto ids = AdUnits(*s.ads);
        s.ads->OnSdkInitializedEvent.Raise(ids.empty() ? std::string() : ids.front());
    } else if (e == "video-loaded" && arg(1) == "all") {
        // "all" is tested before the plain ID form, which would otherwise take it for a unit id.
        // The id list is a separate copy, so handlers may record more calls during the loop.
        for (const auto& id : AdUnits(*s.ads)) s.ads->DeliverLoaded(id);
    } else if (e == "video-loaded" && a.size() == 2) {
        s.ads->DeliverLoaded(a[1]);
    } else if (e == "video-failed" && a.size() == 2) {
        s.ads->OnRewardedVideoFailedEvent.Raise(a[1], "NO_FILL");
    } else if (e == "video-expired" && a.size() == 2) {
        s.ads->OnRewardedVideoExpiredEvent.Raise(a[1]);
    } else if (e == "video-watched") {
        s.ads->DeliverWatched();
    } else if (e == "video-reward") {
        s.ads->OnRewardedVideoReceivedRewardEvent.Raise(s.ads->lastShown, "scripted", 1.0f);
    } else if (e == "video-closed") {
        // Raises no reward, so on its own this plays a video left early.
        s.ads->OnRewardedVideoClosedEvent.Raise(s.ads->lastShown);
    } else if (e == "store-init") {
        s.store->DeliverInitialized();
    } else if (e == "store-unavailable") {
        s.store->OnInitializeFailed.Raise(InitializationFailureReason::PurchasingUnavailable);
    } else if (e == "purchase-ok" && a.size() == 2) {
        s.store->DeliverPurchase(a[1]);
    } else if (e == "purchase-failed" && a.size() >= 2) {
        // Anything other than the exact word cancel, including no third argument, means
        // PaymentDeclined.
        s.store->DeliverFailure(a[1], arg(2) == "cancel" ? PurchaseFailureReason::UserCancelled
                                                         : PurchaseFailureReason::PaymentDeclined);
    } else if (e == "offerwall-available") {
        s.tokenOfferWall->available = true;
        s.tokenOfferWall->OnOfferwallAvailable.Raise(true);
    } else if (e == "ironsource-credit") {
        int n = 0, total = 0;
        if (!number(1, &n) || !number(2, &total)) return Result::Fail("ironsource-credit expects N TOTAL");
        s.tokenOfferWall->DeliverCredit(n, total);
    } else if (e == "tapjoy-connect") {
        s.coinOfferWall->DeliverConnected();
    } else if (e == "tapjoy-balance") {
        int n = 0;
        if (!number(1, &n)) return Result::Fail("tapjoy-balance expects a whole number");
        s.coinOfferWall->DeliverBalance(n);
    } else if (e == "conversion" && a.size() == 2) {
        s.attribution->OnConversionData.Raise(a[1]);
    } else {
        return Result::Fail(std::string("unknown or incomplete sdk event; ") + kUsage);
    }
    return Result::Ok();
}

}  // namespace

// Both commands keep a reference to the set and read inUse at each call, so the choice of services
// can still change after registration.
void RegisterSdkScriptCommands(ScriptedSdk& set) {
    engine::ScriptRunner::RegisterCommand("sdk", 1, 3, kUsage,
                                          [&set](const std::vector<std::string>& a) { return Deliver(set, a); });
    engine::ScriptRunner::RegisterCommand(
        "expect sdk-call", 1, 2, "expect sdk-call PREFIX [COUNT]: a recorded call of the scripted services",
        [&set](const std::vector<std::string>& a) {
            if (!set.inUse) return Result::Fail("expect sdk-call needs the scripted services (--sdk scripted)");
            int n = 0;
            // Counts are summed over all eight services, so a prefix shared by several, such as
            // "Init", adds up their calls.
            for (const CallLog* log : std::initializer_list<const CallLog*>{
                     set.phone.get(), set.ads.get(), set.store.get(), set.tokenOfferWall.get(), set.coinOfferWall.get(),
                     set.eventAnalytics.get(), set.appEvents.get(), set.attribution.get()})
                n += log->Count(a[0]);
            // With COUNT the match is exact, so "expect sdk-call showToast 0" checks that no toast
            // was shown; without it one call or more is enough.
            if (a.size() == 2) {
                int want = 0;
                if (!engine::ParseInt(a[1], &want)) return Result::Fail("COUNT must be a whole number");
                if (n != want) return Result::Fail(Cat("calls starting with '", a[0], "': ", n, ", expected ", want));
            } else if (n == 0) {
                return Result::Fail(Cat("no call starting with '", a[0], "'"));
            }
            return Result::Ok();
        });
}

}  // namespace sdk
