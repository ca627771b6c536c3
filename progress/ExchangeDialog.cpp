#include "progress/ExchangeDialog.h"

#include <cmath>

#include "core/Global.h"
#include "economy/ExchangeState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/Toast.h"

namespace progress {
using namespace engine;

namespace {
// For component references: the component's whole object is switched, and an empty reference is
// skipped. The overload below takes references to objects themselves.
template <class T>
void Show(const Ref<T>& r, bool shown) {
    if (T* t = r.Get()) t->gameObject()->SetActive(shown);
}
void Show(const Ref<GameObject>& r, bool shown) {
    if (GameObject* g = r.Get()) g->SetActive(shown);
}
// Present but, while inactive, invisible and deaf.
void Offer(const Ref<Button>& r, bool active) {
    Button* b = r.Get();
    if (!b) return;
    b->interactable = active;
    // The group is optional; without one only the button's own interactable flag changes.
    if (auto* group = b->gameObject()->GetComponent<CanvasGroup>()) {
        group->SetAlpha(active ? 1.0f : 0.0f);
        group->interactable = active;
        group->blocksRaycasts = active;
    }
}
}  // namespace

::ui::BasePanel* ExchangeDialog::MakePanel() { return AddPanel<ExchangePanel>(); }

void ExchangeDialog::Connect(::ui::BasePanel* panel) {
    // Closing is the panel's work, so that listener is registered under the panel, and the others
    // under this dialog.
    if (Button* b = CloseBtn.Get()) b->onClick.Add(panel, [panel] { panel->Close(); });
    if (Button* b = BackBtn.Get()) b->onClick.Add(this, [this] { ShowPage(1); });
    if (Button* b = HelpBtn.Get()) b->onClick.Add(this, [this] { ShowPage(3); });
    if (Button* b = BackBtn2.Get()) b->onClick.Add(this, [this] { ShowPage(1); });
    if (Button* b = WalletBtn.Get()) b->onClick.Add(this, [this] {
            Log::Info(Cat("ExchangeDialog: payout page, total cash ", core::Global::GetTotalCash()));
            OpenPayout(2);
        });
    if (Button* b = GiftCardBtn.Get()) b->onClick.Add(this, [this] { OpenPayout(1); });
    if (Button* b = VoucherBtn.Get()) b->onClick.Add(this, [this] { OpenPayout(3); });
    if (Button* b = SendBtn.Get()) b->onClick.Add(this, [this] { SendClick(); });
}

void ExchangeDialog::Start() {
    UpdateCashInfo();
    ShowPage(1);
}

void ExchangeDialog::Update() {
    // A task finished on an offer wall over this dialog shows here at once.
    const double tokens = Services().Play().Tokens();
    // NaN compares unequal even to itself, so without the second test a stored NaN would cause a
    // refresh on every frame.
    if (tokens != shownTokens_ && !(std::isnan(tokens) && std::isnan(shownTokens_))) UpdateCashInfo();
}

// Pages are 1 to 3 and exclude each other; another number would hide all three.
void ExchangeDialog::ShowPage(int page) {
    Show(panel1, page == 1);
    Show(panel2, page == 2);
    Show(panel3, page == 3);
}

void ExchangeDialog::UpdateCashInfo() {
    const economy::ExchangeState s = economy::ExchangeState::For(core::Global::GetTotalCents());
    if (Text* t = CashLab.Get()) t->text = s.cashText;
    if (Text* t = CashDescLab.Get()) t->text = s.cashDescText;
    if (Text* t = CashStrLab.Get()) t->text = s.tokensText;
    UpdateState();
    if (Text* t = TokenBalanceLab.Get()) {
        const double tokens = Services().Play().Tokens();
        // The raw count is remembered even when it is not valid, so Update sees no difference next
        // frame and the warning below is not repeated.
        shownTokens_ = tokens;
        bool valid = true;
        t->text = economy::TaskTokensText(tokens, &valid);
        if (!valid)
            Log::Warning(
                Cat("Withdrawal dialog: the stored token count ", tokens, " is not a count; shown as 0"));
        // Without active token offers the label needs a valid count of at least 1: 3 shows it, 0.5
        // hides it.
        t->gameObject()->SetActive(s.tokenOffersActive || (valid && tokens >= 1));
    }
}

// TipsCash95 and HelpBtn are left out, since UpdateState changes them only when the state has a
// value for them.
void ExchangeDialog::Reset() {
    Show(DescLab, false);
    Show(GetToken, false);
    Show(TipLab, false);
    Show(GoLevel, false);
    Show(Email, false);
    Show(SendBtn, false);
    Show(EmailTipLab, false);
    Show(CashPanel, false);
    Show(TipLab1, false);
    Show(GoLevel1, false);
    Show(CashDescLab, false);
    Show(GetToken1, false);
    Show(CashStrLab, false);
}

void ExchangeDialog::UpdateState() {
    const economy::ExchangeState s = economy::ExchangeState::For(core::Global::GetTotalCents());
    // Hiding comes first, so nothing from an earlier stage remains; the lines below turn on what
    // applies now.
    Reset();
    Show(CashPanel, true);
    Show(GetToken, true);
    Show(GetToken1, true);
    Show(DescLab, s.descLab);
    Show(CashDescLab, s.cashDescLab);
    Show(CashStrLab, s.cashStrLab);
    Show(TipLab, s.tipLab);
    Show(TipLab1, s.tipLab1);
    // An empty optional means "leave as it is", which differs from false, which hides the object.
    if (s.tipsCash95) Show(TipsCash95, *s.tipsCash95);
    if (s.helpBtn) Show(HelpBtn, *s.helpBtn);
    // At the Withdrawable stage both token buttons keep the interactivity and transparency they
    // already had.
    if (s.stage != economy::ExchangeState::Stage::Withdrawable) {
        Offer(GetToken, s.tokenOffersActive);
        Offer(GetToken1, s.tokenOffersActive);
    }
}

void ExchangeDialog::OpenPayout(int item) {
    if (!economy::ExchangeState::CanWithdraw(core::Global::GetTotalCents())) {
        Services().Toasts().ShowMessage(std::string(economy::kNeedAtLeast100), 1.5f);
        return;
    }
    ShowPage(2);
    Show(item1, item == 1);
    Show(item2, item == 2);
    Show(item3, item == 3);
    // The form: the address, its send button and the answer line.
    Show(Email, true);
    Show(SendBtn, true);
    if (Text* t = EmailTipLab.Get()) {
        t->text = "This edition makes no payouts. Your cash balance is the game's score.";
        t->gameObject()->SetActive(true);
    }
}

void ExchangeDialog::SendClick() {
    // A missing input field counts as an empty address and goes through the same check.
    const std::string address = EmailInput.Get() ? EmailInput.Get()->text() : std::string();
    const economy::PayoutFormReply reply = economy::SubmitPayoutForm(address);
    Log::Info(reply.accepted ? "Payout form: a valid address; nothing is sent"
                             : "Payout form: the address is not valid");
    if (Text* t = EmailTipLab.Get()) {
        t->text = reply.message;
        t->gameObject()->SetActive(true);
    }
}

void OpenCashButton::Start() {
    Button* b = reward.Get();
    if (!b) return;
    // The pointer is copied into the handler, so services has to be set before Start; a later
    // assignment does not reach the button.
    core::GameServices* s = services;
    b->onClick.Add(this, [s] {
        core::GameServices& svc = s ? *s : core::GameServices::Unwired();
        svc.Dialogs().ShowDialog(core::DialogType::Exchange, core::DialogShow::OVER_CURRENT);
    });
}

}  // namespace progress
