#include "progress/CashRewardDialog.h"

#include "core/Cash.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/Timer.h"
#include "ui/CoinFlight.h"
#include "ui/PanelManager.h"
#include "ui/Toast.h"

namespace progress {
using namespace engine;

namespace {
// An unassigned button is skipped, so a layout may lack some of the buttons.
void SetShown(Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}
void SetOn(Button* b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

::ui::BasePanel* CashRewardDialog::MakePanel() { return AddPanel<CashRewardPanel>(); }

// Both plain buttons share one handler, because they are the same choice placed in two layouts.
void CashRewardDialog::Connect(::ui::BasePanel*) {
    if (Button* b = GetBtn.Get()) b->onClick.Add(this, [this] { GetCashHandler(); });
    if (Button* b = GetBtn2.Get()) b->onClick.Add(this, [this] { GetCashHandler(); });
    if (Button* b = DoubleGetBtn.Get()) b->onClick.Add(this, [this] { VideoClick(); });
}

// Walks from the panel to its manager to the installed services. If a link is missing the unwired
// set is returned, so callers get a usable reference without a null check.
core::GameServices& CashRewardDialog::Services() const {
    if (::ui::BasePanel* p = dialog.Get())
        if (::ui::PanelManager* m = p->manager.Get())
            if (core::GameServices* s = m->installedServices()) return *s;
    return core::GameServices::Unwired();
}

economy::IRandomSource& CashRewardDialog::Random() const {
    return random ? *random : economy::DefaultRandomSource::Instance();
}

void CashRewardDialog::Start() {
    flow_.Start(Services().Play(), Random());
    core::IRewardedVideoService& videos = Services().Videos();
    rewardHandle_ = videos.OnVideoCallback().Add(this, [this](int pos) { DoubleCashHandler(pos); });
    failedHandle_ = videos.OnVideoFailedCallback().Add(this, [this](const std::string& t) { OnVideoFailedCallback(t); });
    closedHandle_ = videos.OnVideoClosedCallback().Add(this, [this](const std::string& t) { OnVideoClosedCallback(t); });

    const double total = core::Global::GetTotalCash();
    if (Text* t = TotalCashLab.Get()) t->text = core::Global::GetCashStr(total);
    if (Text* t = TotalCashLab2.Get()) {
        t->text = "(You have " + std::to_string(core::cash::TokensOf(total)) + " Tokens)";
        t->gameObject()->SetActive(false);
    }
    if (GameObject* g = CashPanel1.Get()) g->SetActive(true);
    if (GameObject* g = CashPanel2.Get()) g->SetActive(false);
    if (Text* t = CashLab.Get()) t->text = core::Global::GetCashStr(flow_.Offer());

    // Without a downloaded configuration the record's default threshold, 0, applies: the video is offered.
    const std::optional<int> threshold = Services().Platform().CashDoubleLevel();
    if (!threshold) Log::Info("CashRewardDialog: no platform configuration yet; doubling threshold 0");
    const int level = core::Utils::GetLevel(Services().Catalogue(), Services().Play().Played());
    offersVideo_ = economy::CashRewardFlow::OffersVideo(level, threshold.value_or(0));
    ShowButtons();
    if (offersVideo_) {
        presentation::Timer::Schedule(this, economy::CashRewardFlow::kPlainButtonDelay, [this] {
            plainJoined_ = true;
            ShowButtons();
        });
    }
}

// Without a video only GetBtn2 is visible. With one, DoubleGetBtn shows at once and GetBtn joins
// it when plainJoined_ is set. Visibility follows the layout, while whether a button responds
// follows flow_.
void CashRewardDialog::ShowButtons() {
    SetShown(GetBtn2.Get(), !offersVideo_);
    SetShown(DoubleGetBtn.Get(), offersVideo_);
    SetShown(GetBtn.Get(), offersVideo_ && plainJoined_);
    SetOn(GetBtn.Get(), flow_.CollectEnabled());
    SetOn(GetBtn2.Get(), flow_.CollectEnabled());
    SetOn(DoubleGetBtn.Get(), flow_.VideoEnabled());
}

void CashRewardDialog::VideoClick() {
    if (flow_.Paid() || !flow_.VideoEnabled()) return;
    // The flow is told before the video is shown, so a callback arriving during ShowVideoReward
    // already finds the request recorded.
    flow_.VideoRequested();
    ShowButtons();
    Services().Analytics().LogEvent("Video_DoubleCash");
    Services().Videos().ShowVideoReward(core::VideoRewardAdPos::DoubleCash, "0", 0, 0.1f);
}

// An empty result means the flow refuses to pay now, and then nothing on the dialog changes.
void CashRewardDialog::GetCashHandler() {
    if (auto payment = flow_.Collect()) Paid(*payment);
}

// The position is passed on as received; flow_ decides whether that reward belongs to this offer,
// and an empty answer pays nothing.
void CashRewardDialog::DoubleCashHandler(int pos) {
    if (auto payment = flow_.OnVideoReward(static_cast<core::VideoRewardAdPos>(pos), Random())) Paid(*payment);
}

// Ending the request may change which buttons the flow enables, so they are refreshed.
void CashRewardDialog::OnVideoFailedCallback(const std::string&) {
    flow_.OnVideoEnded();
    ShowButtons();
}

void CashRewardDialog::OnVideoClosedCallback(const std::string&) {
    flow_.OnVideoEnded();
    ShowButtons();
}

void CashRewardDialog::Paid(const economy::CashRewardFlow::Payment& payment) {
    Unsubscribe();
    // The card shows what was paid: after the video that is the boosted amount, not the offer.
    if (Text* t = CashLab.Get()) t->text = core::Global::GetCashStr(payment.amount);
    if (Text* t = TotalCashLab.Get()) t->text = core::Global::GetCashStr(core::Global::GetTotalCash());
    ShowButtons();
    PlayCoinAnim();
    Services().Toasts().ShowMessage(payment.toast, 1.5f);
    core::GameServices* services = &Services();
    presentation::Timer::Schedule(this, kWinDelay, [services] {
        services->Dialogs().ShowDialog(core::DialogType::Win, core::DialogShow::REPLACE_CURRENT);
    });
}

void CashRewardDialog::Unsubscribe() {
    // Handles mean something only to the service that issued them, so Services must resolve here
    // to the same set as in Start.
    core::IRewardedVideoService& videos = Services().Videos();
    videos.OnVideoCallback().Remove(rewardHandle_);
    videos.OnVideoFailedCallback().Remove(failedHandle_);
    videos.OnVideoClosedCallback().Remove(closedHandle_);
}

void CashRewardDialog::PlayCoinAnim() {
    Text* from = CashLab.Get();
    ::ui::CoinFlight flight;
    flight.start = from ? Vec3(from->transform()->WorldCenter()) : transform()->position();
    flight.count = 3;
    flight.startScale = {0.6f, 0.6f, 1};
    flight.endScale = 0.5f;
    flight.spriteTemplate = cashFly;
    flight.services = &Services();
    flight.targetTag = kCashTag;
    flight.parent = flyParent.Get() ? flyParent.Get() : transform();
    ::ui::FlyCoins(this, flight);
}

}  // namespace progress
