#include "platform/PlatformManager.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "core/Utils.h"
#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/Json.h"
#include "engine/services/Printable.h"
#include "net/AttributionManager.h"
#include "net/AppEventsManager.h"
#include "platform/AdNetworkManager.h"
#include "ui/Toast.h"

namespace platform {
namespace {

using engine::Cat;
using engine::Log;

// The game scene's own back key opens the pause dialog; the platform exit is for the other screens.
constexpr int kGameSceneIndex = 4;

}  // namespace

void PlatformManager::Awake() {
    gameObject()->DontDestroyOnLoad();
    Log::Info(Cat("PlatformManager: phone helper ", androidClass));
}

void PlatformManager::OnDestroy() {}

// Gives a usable reference even before Configure, so callers need no null check.
core::GameServices& PlatformManager::Services() const {
    return setup_.services ? *setup_.services : core::GameServices::Unwired();
}

void PlatformManager::Configure(Setup setup) {
    setup_ = std::move(setup);
    _ajo = setup_.helper;
    if (CurType == PlatformType::Store) _platform = std::make_unique<PlatformStore>();
    else _platform = std::make_unique<PlatformNormal>();
    if (_platform) {
        if (setup_.appEvents) setup_.appEvents->Init();
        _platform->ads = setup_.ads;
        _platform->Init(_ajo.get());
    }
    if (setup_.attribution) setup_.attribution->onNonOrganic.Add(this, [this] { isNonOrganic = true; });
    if (setup_.ads) {
        setup_.ads->OnVideoCallback.Add(this, [this](int pos) { VideoRewardHandler(pos); });
    } else {
        Log::Error("PlatformManager: the ad scheduler must exist first; free-coin videos will not pay");
    }
}

void PlatformManager::Start() {
    LoadConfig();
    if (_platform) _platform->Login();
}

void PlatformManager::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Log::Info("PlatformManager: back key");
        bool gameScene = engine::SceneManager::GetActiveScene().buildIndex == kGameSceneIndex;
        if (gameScene || Services().Dialogs().IsDialogShowing() || Services().Dialogs().TookBackKey()) {
            // The screen in front takes the back key (pause dialog, closing the dialog).
        } else if (_platform && _platform->IsHasExit()) {
            Log::Info("PlatformManager: the back key exits the game");
            _platform->ExitGame();
        }
    }
}

void PlatformManager::Update() {
    if (GameData && !GameData->Enable) {
        if (!engine::Device::QuitRequested()) Log::Warning("Platform configuration: Enable is false; the game quits");
        engine::Device::RequestQuit();
    }
}

void PlatformManager::ShowVideoReward(core::VideoRewardAdPos pos, const std::string& id, int type, float) {
    if (!_platform) return;
    StartCoroutine(Delayed(this, static_cast<int>(pos), id, type));
}

// id is taken by value because the coroutine resumes after ShowVideoReward has returned, when a
// reference to the caller's string could dangle.
engine::Routine PlatformManager::Delayed(PlatformManager* self, int pos, std::string id, int type) {
    co_await engine::WaitForSeconds(0.2);
    // The strategy is looked up after the wait, so the one in place at that moment gets the
    // request.
    if (self->_platform) self->_platform->ShowVideoReward(pos, id, type);
}

// Without a strategy, as before Configure, this and the forwarding calls below do nothing or
// answer false, empty or 0.
void PlatformManager::AnalysisPurchased(float price, const std::string& productName) {
    if (_platform) _platform->AnalysisPurchased(price, productName);
}
void PlatformManager::ExitGame() {
    if (_platform) _platform->ExitGame();
}
bool PlatformManager::IsHasExit() { return _platform && _platform->IsHasExit(); }
std::string PlatformManager::GetChannel() { return _platform ? _platform->GetChannel() : std::string(); }
bool PlatformManager::IsEnableAD() { return _platform && _platform->IsEnableAD(); }
void PlatformManager::Login() {
    if (_platform) _platform->Login();
}
int PlatformManager::GetVersionCode() { return _platform ? _platform->GetVersionCode() : 0; }

// Asks the helper directly: the strategy's own GetVersionName would give an empty string without a
// helper, not this fallback.
std::string PlatformManager::GetVersionName() { return _ajo ? _ajo->GetVersionName() : std::string("1.0.0"); }

void PlatformManager::ShowToast(const std::string& msg) {
    if (_ajo) {
        _ajo->ShowToast(msg, 0);
        return;
    }
    InGameToast(msg);
}

void PlatformManager::ShowInGameToast(const std::string& msg) {
    Log::Info(Cat("Toast: ", msg));
    Services().Toasts().ShowMessage(msg, 1.5f);
}

void PlatformManager::Share(const std::string& content, const std::string& title) {
    if (_ajo) _ajo->Share(content, title);
}
void PlatformManager::Copy(const std::string& content, const std::string& tip) {
    if (_ajo) _ajo->Copy(content, tip);
}
std::string PlatformManager::Paste() { return _ajo ? _ajo->Paste() : std::string(); }
std::string PlatformManager::GetPackageName() { return std::string(engine::Device::AppId()); }

void PlatformManager::VideoRewardHandler(int pos) {
    Log::Info(Cat("PlatformManager.VideoRewardHandler pos ", pos));
    if (pos != static_cast<int>(core::VideoRewardAdPos::FreeCoin)) return;
    Services().Play().CreditCoins(20, {core::LedgerReason::FreeCoinVideo});
    InGameToast("You get 20 coins!");
}

void PlatformManager::VideoRewardCallback(const std::string& args) {
    Log::Info(Cat("PlatformManager.VideoRewardCallback ", engine::Printable(args)));
}

// Settles IsLink from several sources, strongest first: the saved flag, the configuration, a
// non-organic install or else the helper's answer, and finally cash already held. Every yes is
// saved as 1, so later calls stop at the first test and a later configuration with Cash false does
// not take the link away.
void PlatformManager::CheckIsLink() {
    using core::Prefs;
    const auto key = core::PrefKeys::kSocialLinked;
    if (Prefs::GetInt(key) == 1) {
        IsLink = true;
        return;
    }
    // Cash defaults to true, so a configuration without that key also turns the link on; only an
    // explicit false goes on to the other sources.
    if (GameData && GameData->Cash) {
        IsLink = true;
        Prefs::SetInt(key, 1);
        Log::Info(Cat("PlatformManager: the configuration shows cash (", GameData->Cash, ")"));
        return;
    }
    if (isNonOrganic) IsLink = true;
    else if (_ajo) IsLink = _ajo->GetIsLink();
    // Comes after the helper's answer so that it can overrule a no: a player who already holds
    // cash keeps the link.
    if (Services().Cash().GetTotalCash() > 0) {
        IsLink = true;
        Prefs::SetInt(key, 1);
        Log::Info(Cat("PlatformManager: an earlier player, cash link ", IsLink));
        return;
    }
    if (IsLink) Prefs::SetInt(key, 1);
}

bool PlatformManager::CheckIsShowCash() {
    CheckIsLink();
    if (IsLink) return true;
    int limit = GameData ? GameData->CashLimitLevel : 20;
    if (limit >= core::Global::GetCurrentLevel(Services().Catalogue())) return false;
    IsLink = true;
    core::Prefs::SetInt(core::PrefKeys::kSocialLinked, 1);
    return true;
}

void PlatformManager::LoadConfig() {
    // Runs before the download starts, so that bands from the configuration are applied after this
    // step and not undone by it.
    Services().Cash().InitCashProbability();
    std::string base = setup_.configBaseUrl;
    if (!base.empty() && base.back() != '/') base += '/';
    // The id differs from one load to the next, so a cache keyed by address cannot answer with an
    // old copy. Retries of one load reuse the same address.
    std::string url = base + "zentrix-crumbix.json?id=" + GetRandomNum();
    Log::Info(Cat("PlatformManager.LoadConfig url ", url));
    StartCoroutine(LoadPlatformConfig(this, url));
}

double PlatformManager::RetryDelay(int failures) {
    // Failure 1 waits 0.3 s, failure 2 waits 0.6 s and failure 8 waits 38.4 s; failure 9 would
    // give 76.8 s and is cut to 60. The max makes a count of 0 or less wait 0.3 s as well.
    double delay = 0.3 * std::pow(2.0, std::max(0, failures - 1));
    return std::min(delay, 60.0);
}

engine::Routine PlatformManager::LoadPlatformConfig(PlatformManager* self, std::string url) {
    // One attempt after another; the routine dies with the manager, and so does its request.
    for (;;) {
        // Cleared before the request goes out; otherwise the wait below would pass at once on the
        // previous attempt's flag and judge its old reply.
        self->replied_ = false;
        // The reply lands in the manager, not in this frame: the routine may be stopped first.
        // The configuration decides cash and levels: it comes from the configured host or not at all.
        self->request_ = engine::WebClient::Main().Get(url,
                                                       [self](const engine::WebResponse& r) {
                                                           self->reply_ = r;
                                                           self->replied_ = true;
                                                       },
                                                       {.redirects = engine::WebRedirects::Refuse});
        co_await engine::WaitUntil([self] { return self->replied_; });
        const engine::WebResponse& reply = self->reply_;
        // Finished describes the transfer, not the answer: a 404 also finishes, so the status
        // needs its own test.
        bool ok = reply.state == engine::WebState::Finished && reply.status >= 200 && reply.status < 300;
        if (ok) {
            // A 2xx reply ends the loop even if its body is then rejected; retries cover failed
            // transfers and other statuses.
            self->OnConfigReply(reply, url);
            co_return;
        }
        ++self->_countTry;
        std::string why = reply.state == engine::WebState::Finished ? Cat("HTTP status ", reply.status)
                                                                      : Cat(engine::ToString(reply.state), ": ", reply.error);
        // Equality logs the error once, at the fourth failure; the attempts themselves go on.
        if (self->_countTry == 4) Log::Error(Cat("Can't get json content from server (", why, ")"));
        // A growing pause instead of a fixed 0.3 s: an unreachable server is not hammered.
        double delay = RetryDelay(self->_countTry);
        Log::Warning(Cat("Platform config: attempt ", self->_countTry, " failed (", why, "); next try in ", delay, " s"));
        co_await engine::WaitForSecondsRealtime(delay);
    }
}

void PlatformManager::OnConfigReply(const engine::WebResponse& reply, const std::string&) {
    std::string error;
    std::string shareLink = setup_.storeDetailsUrl + "?id=" + GetPackageName();
    auto data = PlatformData::Read(reply.body, &error, shareLink);
    // A rejected body leaves GameData as it was, so the fallbacks stay in force.
    if (!data) {
        Log::Error(Cat("Platform config: ", error));
        Log::Warning("Json content is empty or incorrect format");
        return;
    }
    Log::Info("Download platform config successed!");
    GameData = std::move(data);
    // The invite dialog's link: this game's store page unless the configuration names another.
    Services().Play().shareLink = GameData->ShareLink;
    Log::Info(Cat("PlatformManager: cash ", GameData->Cash));
    if (GameData->CashProbability.empty()) return;
    auto bands = engine::Json::Parse(GameData->CashProbability, &error);
    // Bad bands cost only the bands: GameData and the share link are already in effect by now.
    if (!bands) {
        Log::Error(Cat("Platform config: CashProbability is not JSON: ", error));
        return;
    }
    Services().Cash().UpdateCashProbability(*bands);
}

int64_t PlatformManager::ConvertDateTimeToInt(std::time_t time) {
    // Milliseconds since the Unix epoch; a time_t has whole seconds only.
    return static_cast<int64_t>(time) * 1000;
}

std::string PlatformManager::GetTimeStamp(std::time_t time) { return std::to_string(ConvertDateTimeToInt(time)); }

std::string PlatformManager::GetRandomNum() {
    int r = std::uniform_int_distribution<int>(1, 9999)(core::utils_detail::Rng());
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return std::to_string(ms) + std::to_string(r);
}

}  // namespace platform
