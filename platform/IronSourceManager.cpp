/*
 * Runs two offer walls, each behind a singleton kept across scene loads, and turns what they pay
 * into stored currency. IronSourceManager is handed a credit event, parses the amount and adds it
 * to the saved token count. TapjoyManager asks instead: a successful connection creates the
 * placement, requests content and starts polling the balance, and a rise over the last stored
 * balance is paid as coins. Its listeners and coroutines carry the generation number they were
 * made under, and OnDisable raises that number to retire them. Failures lead to one delayed retry
 * at a time, with a pause that grows as they repeat.
 */
#include "platform/IronSourceManager.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Device.h"
#include "engine/services/Printable.h"
#include "platform/PlatformManager.h"

namespace platform {
namespace {
using engine::Cat;
using engine::Log;
void ResetStatics() { IronSourceManager::UpdateCredited.Clear(); }
// The registration happens in this constant's initialiser, so no manager has to exist for the
// reset to be known.
const bool kReset = engine::ProcessState::Register(&ResetStatics);

void Toast(const std::string& text) {
    if (PlatformManager::Instance) PlatformManager::Instance->ShowToast(text);
    else Log::Info(Cat("Toast (no platform manager): ", text));
}
}  // namespace

// ---------------------------------------------------------------------------------------------------

void IronSourceManager::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void IronSourceManager::OnDestroy() {
    // Only the current instance clears the pointer. If B woke after A, destroying A must leave
    // Instance pointing at B.
    if (Instance == this) Instance = nullptr;
}

void IronSourceManager::Start() {
    if (!sdk) {
        Log::Error("IronSourceManager: no offer-wall service");
        return;
    }
    // Tokens are paid from a callback in this class, so client-side callbacks are asked for before
    // Init.
    sdk->SetClientSideCallbacks(true);
    Log::Info(Cat("IronSourceManager: advertiser id ", engine::Device::IdForLog(sdk->GetAdvertiserId())));
    sdk->ValidateIntegration();
    Log::Info("IronSourceManager: started");
    sdk->Init(appKey);
    sdk->OnOfferwallOpened.Add(this, [] { Log::Info("IronSourceManager: offer wall opened"); });
    sdk->OnOfferwallClosed.Add(this, [] { Log::Info("IronSourceManager: offer wall closed"); });
    sdk->OnOfferwallShowFailed.Add(this, [](int code, std::string d) {
        Log::Info(Cat("IronSourceManager: the offer wall failed to show, code ", code, " ", d));
    });
    sdk->OnOfferwallAdCredited.Add(this, [this](std::map<std::string, std::string> dict) { OfferwallAdCreditedEvent(dict); });
    sdk->OnGetOfferwallCreditsFailed.Add(this, [](std::string d) { Log::Info(Cat("IronSourceManager: reading the credits failed: ", d)); });
    sdk->OnOfferwallAvailable.Add(this, [](bool a) { Log::Info(Cat("IronSourceManager: offer wall available ", a)); });
}

void IronSourceManager::OnApplicationPause(bool paused) {
    Log::Info(Cat("IronSourceManager: paused ", paused));
    if (sdk) sdk->OnApplicationPause(paused);
}

void IronSourceManager::ShowContent() {
    if (sdk && sdk->IsOfferwallAvailable()) {
        sdk->ShowOfferwall();
        return;
    }
    Log::Info("IronSourceManager: the offer wall is not available");
    Toast("Task list is loading, please wait a moment!");
}

void IronSourceManager::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& dict) {
    // A missing key gives an empty string, so an event without credits fails the parse below
    // instead of throwing.
    auto find = [&](const char* k) {
        auto it = dict.find(k);
        return it == dict.end() ? std::string() : it->second;
    };
    std::string credits = find("credits");
    Log::Info(Cat("IronSourceManager: credits ", engine::Printable(credits), " totalCredits ", engine::Printable(find("totalCredits"))));
    int c = 0;
    // from_chars skips no spaces and stops at the first character it cannot use, so a clear error
    // code alone is not enough: "12" passes, "12.5" yields 12 but leaves end short of the string's
    // end, an empty string is an error, and a number too large for int is out of range.
    auto [end, ec] = std::from_chars(credits.data(), credits.data() + credits.size(), c);
    if (ec != std::errc() || end != credits.data() + credits.size() || c < 0) {
        Log::Warning(Cat("IronSourceManager: credit '", engine::Printable(credits), "' is not a whole number >= 0; nothing credited"));
        return;
    }
    // Tokens are millionths of a dollar of cash.
    double tokens = core::Prefs::GetDouble(core::PrefKeys::kGameTokens);
    // The total is a double, so it can pass the int range: 2,000,000,000 stored plus 500,000,000
    // gives 2,500,000,000. It is saved before the event is raised, so a listener that reads the
    // preference finds the new total.
    core::Prefs::SetDouble(core::PrefKeys::kGameTokens, tokens + c);
    core::Prefs::Save();
    Toast(Cat("Congratulations! You earned ", c, " Tokens"));
    if (UpdateCredited.Count() > 0) UpdateCredited.Raise();
}

// ---------------------------------------------------------------------------------------------------

void TapjoyManager::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void TapjoyManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TapjoyManager::OnEnable() { Subscribe(); }

void TapjoyManager::OnDisable() {
    // Listeners of this enable period stop hearing: they check the generation.
    ++generation_;
    // Cleared so that the next OnEnable subscribes again under the new generation and the next
    // connect success can start a fresh poll.
    subscribed_ = false;
    polling_ = false;
}

void TapjoyManager::Start() {
    if (!sdk) {
        Log::Error("TapjoyManager: no offer-wall service");
        return;
    }
    Subscribe();
    // The real service connects on its own start-up; the stand-ins are asked here.
    if (!sdk->IsConnected()) Connect();
}

void TapjoyManager::Connect() {
    if (sdk) sdk->Connect(sdkKey);
}

// Every listener captures the generation by value. A set added at generation 0 goes silent once
// OnDisable makes it 1, and the set added by the next OnEnable compares against 1. The flag keeps
// a second call in the same period from adding the listeners again, which would handle each event
// twice.
void TapjoyManager::Subscribe() {
    if (!sdk || subscribed_) return;
    subscribed_ = true;
    const int g = generation_;
    auto live = [this, g] { return g == generation_; };
    sdk->OnConnectSuccess.Add(this, [this, live] {
        if (!live()) return;
        Log::Info("TapjoyManager: connected");
        failures_ = 0;
        // The placement is created on the first success only. Its name survives a disable or a
        // lost connection, so a reconnect goes straight to the content request.
        if (placement_.empty()) {
            placement_ = PlaceName;
            sdk->CreatePlacement(PlaceName);
        }
        RequestContent();
        UpdateBalance();
    });
    sdk->OnConnectFailure.Add(this, [this, live] {
        if (!live()) return;
        Log::Info("TapjoyManager: connection failed");
        if (!sdk->IsConnected()) RetryLater(true);
    });
    sdk->OnRequestSuccess.Add(this, [this, live](std::string p) {
        if (!live()) return;
        failures_ = 0;
        Log::Info(Cat("TapjoyManager: RequestSuccess ", p, " content available ", sdk->IsContentAvailable(p)));
    });
    sdk->OnRequestFailure.Add(this, [this, live](std::string p, std::string e) {
        if (!live()) return;
        Log::Info(Cat("TapjoyManager: RequestFailure ", p, " ", e));
        RetryLater(false);
    });
    sdk->OnContentReady.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("TapjoyManager: ContentReady ", p)); });
    sdk->OnContentShow.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("TapjoyManager: ContentShow ", p)); });
    sdk->OnClick.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("TapjoyManager: Click ", p)); });
    sdk->OnContentDismiss.Add(this, [this, live](std::string p) {
        if (!live()) return;
        Log::Info(Cat("TapjoyManager: ContentDismiss ", p));
        RequestContent();
    });
    sdk->OnPurchaseRequest.Add(this, [this, live](std::string p, std::string id, std::string product) {
        if (!live()) return;
        Log::Info(Cat("TapjoyManager: PurchaseRequest ", p, " ", id, " ", product));
        // This only reports the request as completed; coins are paid from the balance poll, not
        // from this event or the reward request.
        sdk->ActionRequestCompleted(id);
    });
    sdk->OnRewardRequest.Add(this, [this, live](std::string p, std::string id, std::string item, int quantity) {
        if (!live()) return;
        Log::Info(Cat("TapjoyManager: RewardRequest ", p, " ", id, " ", item, " ", quantity));
        sdk->ActionRequestCompleted(id);
    });
    sdk->OnVideoStart.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("TapjoyManager: VideoStart ", p)); });
    sdk->OnVideoError.Add(this, [live](std::string p, std::string m) { if (live()) Log::Info(Cat("TapjoyManager: VideoError ", p, " ", m)); });
    sdk->OnVideoComplete.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("TapjoyManager: VideoComplete ", p)); });
    sdk->OnAwardCurrencyResponse.Add(this, [live](std::string n, int b) { if (live()) Log::Info(Cat("TapjoyManager: AwardCurrency ", n, " ", b)); });
    sdk->OnAwardCurrencyResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("TapjoyManager: AwardCurrency failed ", e)); });
    sdk->OnSpendCurrencyResponse.Add(this, [live](std::string n, int b) { if (live()) Log::Info(Cat("TapjoyManager: SpendCurrency ", n, " ", b)); });
    sdk->OnSpendCurrencyResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("TapjoyManager: SpendCurrency failed ", e)); });
    sdk->OnGetCurrencyBalanceResponse.Add(this, [this, live](std::string n, int b) {
        if (live()) HandleGetCurrencyBalanceResponse(n, b);
    });
    sdk->OnGetCurrencyBalanceResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("TapjoyManager: GetCurrencyBalance failed ", e)); });
    sdk->OnEarnedCurrency.Add(this, [this, live](std::string n, int amount) {
        if (!live()) return;
        Log::Info(Cat("TapjoyManager: EarnedCurrency ", n, " ", amount));
        sdk->ShowDefaultEarnedCurrencyAlert();
    });
}

// With a live connection this asks only when a placement exists and its content is not ready.
// Without one it connects, and the success listener calls back here, so the caller need not repeat
// the request.
void TapjoyManager::RequestContent() {
    if (!sdk) return;
    if (sdk->IsConnected()) {
        if (!placement_.empty() && !sdk->IsContentReady(placement_)) sdk->RequestContent(placement_);
    } else {
        Log::Warning("TapjoyManager: not connected; content is asked for once connected");
        Connect();
    }
}

void TapjoyManager::RetryLater(bool connect) {
    // A growing pause instead of an immediate retry, so that an offline player's game does not
    // spin on failed requests.
    ++failures_;
    // The failure is counted even while a retry is pending, so a later delay grows, but the
    // pending retry keeps its own delay and kind.
    if (retryPending_) return;
    retryPending_ = true;
    double delay = PlatformManager::RetryDelay(failures_) * 10.0 / 3.0;  // 1 s, 2 s, 4 s ... 60 s
    delay = std::min(delay, 60.0);
    Log::Info(Cat("TapjoyManager: retry ", connect ? "connect" : "content request", " in ", delay, " s"));
    StartCoroutine(Retry(this, delay, connect, generation_));
}

engine::Routine TapjoyManager::Retry(TapjoyManager* self, double delay, bool connect, int generation) {
    co_await engine::WaitForSecondsRealtime(delay);
    // Freed before the generation check: a retry that wakes after a disable does nothing else, yet
    // must not leave RetryLater blocked for the new period.
    self->retryPending_ = false;
    if (generation != self->generation_) co_return;
    if (connect) {
        if (!self->sdk->IsConnected()) self->Connect();
    } else {
        self->RequestContent();
    }
}

void TapjoyManager::ShowContent() {
    if (!sdk) return;
    if (!placement_.empty()) {
        if (sdk->IsContentReady(placement_)) {
            sdk->ShowContent(placement_);
        } else {
            Toast("Task list is loading, please wait a moment!");
            RequestContent();
        }
        return;
    }
    if (!sdk->IsConnected()) Connect();
    Toast("Network disconnected, please check your network!");
}

void TapjoyManager::UpdateBalance() {
    // polling_ admits one loop at a time; a second connect success would otherwise double the
    // balance requests.
    if (!sdk || !sdk->IsConnected() || polling_) return;
    polling_ = true;
    StartCoroutine(Poll(this, generation_));
}

engine::Routine TapjoyManager::Poll(TapjoyManager* self, int generation) {
    // Every 5 s while connected; the next connect success starts it again.
    while (generation == self->generation_ && self->sdk->IsConnected()) {
        co_await engine::WaitForSeconds(5.0);
        // After a disable, polling_ may already belong to a newer loop, so an outdated one leaves
        // without touching it.
        if (generation != self->generation_) co_return;
        if (!self->sdk->IsConnected()) break;
        self->sdk->GetCurrencyBalance();
    }
    if (generation == self->generation_) self->polling_ = false;
}

void TapjoyManager::HandleGetCurrencyBalanceResponse(const std::string& currencyName, int balance) {
    // The last stored balance is the base for the payment: with 120 stored, a balance of 150 pays
    // 30 coins, while 100 pays none but becomes the new base. An equal balance ends here, so an
    // unchanged poll neither saves nor raises the event.
    const int p = static_cast<int>(core::Prefs::GetDouble(core::PrefKeys::kGameTapjoyCash));
    if (p == balance) return;
    auto remember = [balance] { core::Prefs::SetDouble(core::PrefKeys::kGameTapjoyCash, balance); };
    // The wall's balance and the coins it paid are stored together.
    if (balance - p >= 1 && play) {
        play->CreditCoins(balance - p, remember);
    } else {
        if (balance - p >= 1) Log::Error("TapjoyManager: no play state; the new currency is not paid");
        remember();
        core::Prefs::Save();
    }
    if (UpdateTapjoyBalance.Count() > 0) UpdateTapjoyBalance.Raise();
    Log::Info(Cat("TapjoyManager: balance ", currencyName, " ", balance));
}

}  // namespace platform
