#include "platform/OfferWallManagers.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "engine/services/Printable.h"
#include "platform/PlatformManager.h"

namespace platform {
namespace {
using engine::Cat;
using engine::Log;
void Toast(core::GameServices* services, const std::string& text) {
    if (services) services->Platform().ShowToast(text);
    else Log::Info(Cat("Toast (no platform): ", text));
}
}  // namespace

// ---------------------------------------------------------------------------------------------------

void TokenOfferWallManager::Awake() {
    gameObject()->DontDestroyOnLoad();
}

void TokenOfferWallManager::OnDestroy() {
}

// Without a service nothing is subscribed, and ShowContent then answers with the loading toast.
void TokenOfferWallManager::Start() {
    if (!sdk) {
        Log::Error("TokenOfferWallManager: no offer-wall service");
        return;
    }
    sdk->SetClientSideCallbacks(true);
    Log::Info(Cat("TokenOfferWallManager: advertiser id ", engine::Device::IdForLog(sdk->GetAdvertiserId())));
    sdk->ValidateIntegration();
    Log::Info("TokenOfferWallManager: started");
    sdk->Init(appKey);
    sdk->OnOfferwallOpened.Add(this, [] { Log::Info("TokenOfferWallManager: offer wall opened"); });
    sdk->OnOfferwallClosed.Add(this, [] { Log::Info("TokenOfferWallManager: offer wall closed"); });
    sdk->OnOfferwallShowFailed.Add(this, [](int code, std::string d) {
        Log::Info(Cat("TokenOfferWallManager: the offer wall failed to show, code ", code, " ", d));
    });
    // Of the listeners added here, this one alone changes saved data; the others just log.
    sdk->OnOfferwallAdCredited.Add(this, [this](std::map<std::string, std::string> dict) { OfferwallAdCreditedEvent(dict); });
    sdk->OnGetOfferwallCreditsFailed.Add(this, [](std::string d) { Log::Info(Cat("TokenOfferWallManager: reading the credits failed: ", d)); });
    sdk->OnOfferwallAvailable.Add(this, [](bool a) { Log::Info(Cat("TokenOfferWallManager: offer wall available ", a)); });
}

void TokenOfferWallManager::OnApplicationPause(bool paused) {
    Log::Info(Cat("TokenOfferWallManager: paused ", paused));
    if (sdk) sdk->OnApplicationPause(paused);
}

void TokenOfferWallManager::ShowContent() {
    if (sdk && sdk->IsOfferwallAvailable()) {
        sdk->ShowOfferwall();
        return;
    }
    Log::Info("TokenOfferWallManager: the offer wall is not available");
    Toast(services, "Task list is loading, please wait a moment!");
}

void TokenOfferWallManager::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& dict) {
    auto find = [&](const char* k) {
        auto it = dict.find(k);
        return it == dict.end() ? std::string() : it->second;
    };
    std::string credits = find("credits");
    Log::Info(Cat("TokenOfferWallManager: credits ", engine::Printable(credits), " totalCredits ", engine::Printable(find("totalCredits"))));
    int c = 0;
    auto [end, ec] = std::from_chars(credits.data(), credits.data() + credits.size(), c);
    if (ec != std::errc() || end != credits.data() + credits.size() || c < 0) {
        Log::Warning(Cat("TokenOfferWallManager: credit '", engine::Printable(credits), "' is not a whole number >= 0; nothing credited"));
        return;
    }
    // Tokens are millionths of a dollar of cash.
    if (!play) {
        Log::Error(Cat("TokenOfferWallManager: no play state; ", c, " tokens are not paid"));
        return;
    }
    play->SetTokens(play->Tokens() + c, {core::LedgerReason::TokenOfferWall});
    Toast(services, Cat("Congratulations! You earned ", c, " Tokens"));
    if (UpdateCredited.Count() > 0) UpdateCredited.Raise();
}

// ---------------------------------------------------------------------------------------------------

void CoinOfferWallManager::Awake() {
    gameObject()->DontDestroyOnLoad();
}

void CoinOfferWallManager::OnDestroy() {
}

// Each enable period needs its own listeners, because OnDisable has made the earlier set inert.
void CoinOfferWallManager::OnEnable() { Subscribe(); }

void CoinOfferWallManager::OnDisable() {
    // Listeners of this enable period stop hearing: they check the generation.
    ++generation_;
    subscribed_ = false;
    // An outdated loop leaves without clearing this flag, so it is cleared here; otherwise
    // UpdateBalance would refuse to start a loop in the next enable period.
    polling_ = false;
}

void CoinOfferWallManager::Start() {
    if (!sdk) {
        Log::Error("CoinOfferWallManager: no offer-wall service");
        return;
    }
    // Does nothing if OnEnable already subscribed; it matters when sdk was still null at that
    // time.
    Subscribe();
    // The real service connects on its own start-up; the stand-ins are asked here.
    if (!sdk->IsConnected()) Connect();
}

void CoinOfferWallManager::Connect() {
    if (sdk) sdk->Connect(sdkKey);
}

void CoinOfferWallManager::Subscribe() {
    if (!sdk || subscribed_) return;
    subscribed_ = true;
    const int g = generation_;
    // Each listener copies this test together with its own g. If g was 3 and a disable has made
    // the generation 4, the old set stays silent and the set added on the next enable answers, so
    // an event is not handled twice.
    auto live = [this, g] { return g == generation_; };
    sdk->OnConnectSuccess.Add(this, [this, live] {
        if (!live()) return;
        Log::Info("CoinOfferWallManager: connected");
        // A connection and a successful content request both reset the count, so the pause after
        // the next failure starts small again.
        failures_ = 0;
        if (placement_.empty()) {
            placement_ = PlaceName;
            sdk->CreatePlacement(PlaceName);
        }
        RequestContent();
        UpdateBalance();
    });
    sdk->OnConnectFailure.Add(this, [this, live] {
        if (!live()) return;
        Log::Info("CoinOfferWallManager: connection failed");
        // A failure reported while the connection is in fact up starts no retry.
        if (!sdk->IsConnected()) RetryLater(true);
    });
    sdk->OnRequestSuccess.Add(this, [this, live](std::string p) {
        if (!live()) return;
        failures_ = 0;
        Log::Info(Cat("CoinOfferWallManager: RequestSuccess ", p, " content available ", sdk->IsContentAvailable(p)));
    });
    sdk->OnRequestFailure.Add(this, [this, live](std::string p, std::string e) {
        if (!live()) return;
        Log::Info(Cat("CoinOfferWallManager: RequestFailure ", p, " ", e));
        // If the connection has dropped by the time the retry runs, RequestContent connects
        // instead of asking for content.
        RetryLater(false);
    });
    sdk->OnContentReady.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("CoinOfferWallManager: ContentReady ", p)); });
    sdk->OnContentShow.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("CoinOfferWallManager: ContentShow ", p)); });
    sdk->OnClick.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("CoinOfferWallManager: Click ", p)); });
    sdk->OnContentDismiss.Add(this, [this, live](std::string p) {
        if (!live()) return;
        Log::Info(Cat("CoinOfferWallManager: ContentDismiss ", p));
        // Asks for content again as soon as the wall closes, so that a later ShowContent can find
        // it ready.
        RequestContent();
    });
    sdk->OnPurchaseRequest.Add(this, [this, live](std::string p, std::string id, std::string product) {
        if (!live()) return;
        Log::Info(Cat("CoinOfferWallManager: PurchaseRequest ", p, " ", id, " ", product));
        sdk->ActionRequestCompleted(id);
    });
    sdk->OnRewardRequest.Add(this, [this, live](std::string p, std::string id, std::string item, int quantity) {
        if (!live()) return;
        Log::Info(Cat("CoinOfferWallManager: RewardRequest ", p, " ", id, " ", item, " ", quantity));
        sdk->ActionRequestCompleted(id);
    });
    sdk->OnVideoStart.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("CoinOfferWallManager: VideoStart ", p)); });
    sdk->OnVideoError.Add(this, [live](std::string p, std::string m) { if (live()) Log::Info(Cat("CoinOfferWallManager: VideoError ", p, " ", m)); });
    sdk->OnVideoComplete.Add(this, [live](std::string p) { if (live()) Log::Info(Cat("CoinOfferWallManager: VideoComplete ", p)); });
    sdk->OnAwardCurrencyResponse.Add(this, [live](std::string n, int b) { if (live()) Log::Info(Cat("CoinOfferWallManager: AwardCurrency ", n, " ", b)); });
    sdk->OnAwardCurrencyResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("CoinOfferWallManager: AwardCurrency failed ", e)); });
    sdk->OnSpendCurrencyResponse.Add(this, [live](std::string n, int b) { if (live()) Log::Info(Cat("CoinOfferWallManager: SpendCurrency ", n, " ", b)); });
    sdk->OnSpendCurrencyResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("CoinOfferWallManager: SpendCurrency failed ", e)); });
    sdk->OnGetCurrencyBalanceResponse.Add(this, [this, live](std::string n, int b) {
        if (live()) HandleGetCurrencyBalanceResponse(n, b);
    });
    sdk->OnGetCurrencyBalanceResponseFailure.Add(this, [live](std::string e) { if (live()) Log::Info(Cat("CoinOfferWallManager: GetCurrencyBalance failed ", e)); });
    sdk->OnEarnedCurrency.Add(this, [this, live](std::string n, int amount) {
        if (!live()) return;
        Log::Info(Cat("CoinOfferWallManager: EarnedCurrency ", n, " ", amount));
        sdk->ShowDefaultEarnedCurrencyAlert();
    });
}

void CoinOfferWallManager::RequestContent() {
    if (!sdk) return;
    if (sdk->IsConnected()) {
        if (!placement_.empty() && !sdk->IsContentReady(placement_)) sdk->RequestContent(placement_);
    } else {
        Log::Warning("CoinOfferWallManager: not connected; content is asked for once connected");
        Connect();
    }
}

void CoinOfferWallManager::RetryLater(bool connect) {
    // A growing pause instead of an immediate retry, so that an offline player's game does not
    // spin on failed requests.
    ++failures_;
    if (retryPending_) return;
    retryPending_ = true;
    double delay = PlatformManager::RetryDelay(failures_) * 10.0 / 3.0;  // 1 s, 2 s, 4 s ... 60 s
    // The cap applies after the scaling, so a RetryDelay result of 18 already reaches it: 18 * 10
    // / 3 is 60.
    delay = std::min(delay, 60.0);
    Log::Info(Cat("CoinOfferWallManager: retry ", connect ? "connect" : "content request", " in ", delay, " s"));
    StartCoroutine(Retry(this, delay, connect, generation_));
}

engine::Routine CoinOfferWallManager::Retry(CoinOfferWallManager* self, double delay, bool connect, int generation) {
    co_await engine::WaitForSecondsRealtime(delay);
    // The flag is released even when the generation has changed, since it is shared by all enable
    // periods and RetryLater starts nothing while it is set.
    self->retryPending_ = false;
    if (generation != self->generation_) co_return;
    if (connect) {
        if (!self->sdk->IsConnected()) self->Connect();
    } else {
        self->RequestContent();
    }
}

void CoinOfferWallManager::ShowContent() {
    if (!sdk) return;
    if (!placement_.empty()) {
        if (sdk->IsContentReady(placement_)) {
            sdk->ShowContent(placement_);
        } else {
            Toast(services, "Task list is loading, please wait a moment!");
            RequestContent();
        }
        return;
    }
    if (!sdk->IsConnected()) Connect();
    Toast(services, "Network disconnected, please check your network!");
}

void CoinOfferWallManager::UpdateBalance() {
    if (!sdk || !sdk->IsConnected() || polling_) return;
    polling_ = true;
    StartCoroutine(Poll(this, generation_));
}

engine::Routine CoinOfferWallManager::Poll(CoinOfferWallManager* self, int generation) {
    // Every 5 s while connected; the next connect success starts it again.
    while (generation == self->generation_ && self->sdk->IsConnected()) {
        co_await engine::WaitForSeconds(5.0);
        // The generation can change during the wait. polling_ may then belong to a newer loop, so
        // this one returns without clearing it.
        if (generation != self->generation_) co_return;
        // Leaving through break reaches the line that frees polling_, which lets the next connect
        // success start a new loop.
        if (!self->sdk->IsConnected()) break;
        self->sdk->GetCurrencyBalance();
    }
    if (generation == self->generation_) self->polling_ = false;
}

void CoinOfferWallManager::HandleGetCurrencyBalanceResponse(const std::string& currencyName, int balance) {
    const int p = static_cast<int>(core::Prefs::GetDouble(core::PrefKeys::kCoinOfferWallBalance));
    if (p == balance) return;
    auto remember = [balance] { core::Prefs::SetDouble(core::PrefKeys::kCoinOfferWallBalance, balance); };
    // The wall's balance and the coins it paid are stored together.
    if (balance - p >= 1 && play) {
        play->CreditCoins(balance - p, {core::LedgerReason::CoinOfferWall}, remember);
    } else {
        if (balance - p >= 1) Log::Error("CoinOfferWallManager: no play state; the new currency is not paid");
        remember();
        core::Prefs::Save();
    }
    if (UpdateCoinOfferWallBalance.Count() > 0) UpdateCoinOfferWallBalance.Raise();
    Log::Info(Cat("CoinOfferWallManager: balance ", currencyName, " ", balance));
}

}  // namespace platform
