#include "progress/WinDialog.h"

#include <string>

#include "core/Global.h"
#include "core/LevelData.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CRotate.h"
#include "presentation/SoundManager.h"
#include "presentation/Timer.h"
#include "progress/ResultPanel.h"
#include "ui/CoinFlight.h"
#include "ui/PanelManager.h"
#include "ui/Toast.h"
#include "ui/Utils.h"

namespace progress {
using namespace engine;
using presentation::MusicManager;
using presentation::SoundManager;

namespace {
// All delays here are in seconds. The button row appears almost at once on a replay and later on a
// first win; leaving also waits longer when coins were paid, which gives their flight time to be
// seen.
constexpr float kTakenRevealDelay = 0.1f;
constexpr float kFirstRevealDelay = 1.5f;
constexpr float kNextDelayTaken = 0.1f;
constexpr float kNextDelayPaid = 0.8f;
constexpr float kVideoLeaveDelay = 1.2f;
constexpr float kBackBtnDelay = 1.0f;
constexpr float kTakenShrink = 300;  // design pixels of reward area a replay does without

void Spin(GameObject* go) {
    if (!go) return;
    auto* r = go->AddComponent<presentation::CRotate>();
    r->speed = WinDialog::kSpinSpeed;
}
}  // namespace

::ui::BasePanel* WinDialog::MakePanel() {
    // The panel is kept because the later steps need it: its advance result in Start, its manager
    // in Services and its closing in Leave.
    ResultPanel* p = AddPanel<ResultPanel>();
    p->titleAnim = titleAnim;
    panel = p;
    return p;
}

void WinDialog::Connect(::ui::BasePanel*) {
    if (Button* b = back.Get()) b->onClick.Add(this, [this] { BackClick(); });
    if (Button* b = next.Get()) b->onClick.Add(this, [this] { NextClick(); });
    if (Button* b = videoBtn.Get()) b->onClick.Add(this, [this] { VideoClick(); });
    if (Button* b = backBtn.Get()) b->onClick.Add(this, [this] { BackBtnClick(); });
    Spin(light1.Get());
    Spin(light2.Get());
}

// The services are reached through the panel's manager, so each link is checked; if one is empty,
// the unwired set is returned and callers always get a usable reference.
core::GameServices& WinDialog::Services() const {
    if (ResultPanel* p = panel.Get())
        if (::ui::PanelManager* m = p->manager.Get())
            if (core::GameServices* s = m->installedServices()) return *s;
    return core::GameServices::Unwired();
}

void WinDialog::Start() {
    // The panel advances in its own first frame; make sure that has happened before this reads it.
    ResultPanel* p = panel.Get();
    if (p) p->CheckUnlock();

    // The video's answers reach this dialog while it lives (the listeners go with it).
    core::IRewardedVideoService& videos = Services().Videos();
    videos.OnVideoCallback().Add(this, [this](int pos) { OnVideoCallback(static_cast<core::VideoRewardAdPos>(pos)); });
    videos.OnVideoFailedCallback().Add(this, [this](const std::string& t) { OnVideoFailedCallback(t); });
    videos.OnVideoClosedCallback().Add(this, [this](const std::string& t) { OnVideoClosedCallback(t); });

    // The level just won: the played position has moved on to the next one by now.
    finished_ = p ? p->advance.finished : Services().Play().Played();
    rewardTaken_ = core::Prefs::GetIsFirstLevel(finished_) != 0;
    float reveal = kFirstRevealDelay;
    if (rewardTaken_) {
        _rewardCoin = core::Global::CoinReward;
        if (GameObject* g = sign.Get()) g->SetActive(false);
        if (GameObject* g = coinPanel.Get()) g->SetActive(false);
        // Nothing is paid: no "+5", and the card closes up over the empty reward area.
        if (GameObject* h = hatPanel.Get()) h->SetActive(false);
        if (RectTransform* c = card.Get()) {
            c->SetSizeDelta({c->sizeDelta().x, c->sizeDelta().y - kTakenShrink});
            if (GameObject* row = button.Get())
                if (auto* rt = dynamic_cast<RectTransform*>(row->transform())) {
                    const Vec2 at = rt->anchoredPosition();
                    rt->SetAnchoredPosition({at.x, at.y + kTakenShrink});
                }
        }
        reveal = kTakenRevealDelay;
    } else {
        _rewardCoin = core::Global::FirstCoinReward;
        if (GameObject* g = sign.Get()) g->SetActive(true);
        if (GameObject* g = coinPanel.Get()) g->SetActive(true);
    }
    if (Text* t = addCoin.Get()) t->text = Cat("+", _rewardCoin);
    if (Text* t = tipLab.Get())
        t->text = Cat("If you skip the reward, you will lose ", 2 * _rewardCoin, " coins.");
    _isNextClick = true;

    // The achievement is reported once per level, on its first win.
    const int w = finished_.world, s = finished_.subWorld, l = finished_.level;
    const core::GameLevel played = core::Utils::Load(Services().Catalogue(), w, s, l);
    const std::string achieved = Cat("Level_", w, "_", s, "_", played.level);
    if (played.level > 0 && PlayerPrefs::GetInt(achieved, 0) == 0) {
        Services().Analytics().AddParamEvent("AchievedLevel", std::to_string(played.level));
        PlayerPrefs::SetInt(achieved, 1);
    }

    if (p && p->advance.finishedEveryLevel) {
        if (Text* d = detail.Get()) d->text = kFinishedMessage;
        Services().Toasts().ShowMessage(kFinishedMessage, 1.5f);
    }

    if (GameObject* row = button.Get()) {
        row->SetActive(false);
        presentation::Timer::Schedule(this, reveal, [this] {
            if (GameObject* r = button.Get()) r->SetActive(true);
        });
    }
}

void WinDialog::OnDestroy() {}

void WinDialog::PlayCoinAnim(int coins) {
    const int count = coins / kCoinsPerSprite;
    if (count <= 0) return;
    Text* from = addCoin.Get();
    ::ui::CoinFlight flight;
    flight.start = from ? Vec3(from->transform()->WorldCenter()) : transform()->position();
    flight.count = count;
    flight.coins = coins;
    flight.services = &Services();
    flight.startScale = {1.2f, 1.2f, 1};
    flight.endScale = 0.7f;
    flight.spriteTemplate = coinTemplate;
    flight.parent = flyParent.Get() ? flyParent.Get() : transform();
    ::ui::FlyCoins(this, flight);
}

bool WinDialog::PayFirstWin(int coins, core::LedgerReason reason) {
    if (rewardTaken_) return false;
    rewardTaken_ = true;
    // Taken: the video cannot be asked for again while the card stays.
    if (Button* v = videoBtn.Get()) v->interactable = false;
    // The picture starts first, so the counter holds the coins back until they land; the coins
    // and the taken flag are stored in one flush.
    PlayCoinAnim(coins);
    const core::LevelPosition won = finished_;
    Services().Play().CreditCoins(coins, {reason, won}, [won] { core::Prefs::SetIsFirstLevel(won); });
    Log::Info(Cat("Level reward: ", coins, " coins paid for level ", won.world, " ", won.subWorld, " ", won.level));
    return true;
}

void WinDialog::Leave(int sceneIndex, bool newTrack) {
    if (leaving_) return;
    leaving_ = true;
    if (ResultPanel* p = panel.Get()) p->NextClick();
    ::ui::Utils::LoadScene(Services(), sceneIndex, true);
    if (newTrack) Services().Audio().PlayMusic(MusicManager::RandomMainType());
}

void WinDialog::NextClick() {
    if (!_isNextClick) return;
    _isNextClick = false;
    const float delay = PayFirstWin(core::Global::CoinReward) ? kNextDelayPaid : kNextDelayTaken;
    presentation::Timer::Schedule(this, delay, [this] {
        Leave(kGameScene, true);
        Services().Audio().PlayButton();
    });
}

void WinDialog::VideoClick() {
    if (rewardTaken_ || videoPending_) return;
    videoPending_ = true;
    if (Button* v = videoBtn.Get()) v->interactable = false;
    // Next stays usable while the video is pending. If Next pays first, the video's answer finds
    // the reward taken and adds nothing.
    _isNextClick = true;
    Services().Analytics().LogEvent("Video_DoubleCoins");
    Services().Videos().ShowVideoReward(core::VideoRewardAdPos::DoubleCoins, "0", 0, 0.1f);
}

void WinDialog::OnVideoCallback(core::VideoRewardAdPos pos) {
    if (pos != core::VideoRewardAdPos::DoubleCoins || leaving_) return;
    videoPending_ = false;
    _isNextClick = true;
    if (!PayFirstWin(3 * core::Global::CoinReward, core::LedgerReason::LevelVideo)) return;
    presentation::Timer::Schedule(this, kVideoLeaveDelay, [this] { Leave(kGameScene, true); });
}

// Failure and closing both reopen the choices. The video button comes back only while the reward
// is unpaid, so a closing notice that follows a paid video leaves it disabled.
void WinDialog::OnVideoEnded() {
    _isNextClick = true;
    videoPending_ = false;
    if (Button* v = videoBtn.Get()) v->interactable = !rewardTaken_;
}
void WinDialog::OnVideoFailedCallback(const std::string&) { OnVideoEnded(); }
void WinDialog::OnVideoClosedCallback(const std::string&) { OnVideoEnded(); }

void WinDialog::BackBtnClick() {
    Services().Audio().PlayButton();
    // The arrow takes the reward like Next: paid once, then marked taken.
    PayFirstWin(core::Global::CoinReward);
    presentation::Timer::Schedule(this, kBackBtnDelay, [this] { Leave(kChapterScene, false); });
}

void WinDialog::BackClick() {
    // Stops a Next tap from paying and scheduling its own departure after this one.
    _isNextClick = false;
    // One switch: a second request in the same frame would load two scenes in turn.
    Leave(sceneIndex_, false);
}

}  // namespace progress
