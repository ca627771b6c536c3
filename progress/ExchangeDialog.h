#pragma once
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace progress {

// The withdrawal dialog's panel; the holder does the work.
class ExchangePanel : public ::ui::BasePanel {};

// The cash balance and the ways it could be paid out: an overview in three states (below $50, $50
// to below $100, $100 and more), a payout page with one of three forms, and a help page. It moves
// no money and sends nothing: the payout form checks the e-mail address and says so plainly.
class ExchangeDialog : public ::ui::BaseDialog {
  public:
    engine::Ref<engine::GameObject> panel1, panel2, panel3;  // overview, payout, help
    engine::Ref<engine::GameObject> item1, item2, item3;     // payout forms: gift card, wallet, voucher
    engine::Ref<engine::Button> CloseBtn, BackBtn, HelpBtn, BackBtn2;
    engine::Ref<engine::Button> WalletBtn, GiftCardBtn, VoucherBtn;
    engine::Ref<engine::Text> CashLab, CashDescLab, CashStrLab;
    engine::Ref<engine::Text> TokenBalanceLab;  // the offer walls' tokens, where they can be earned
    engine::Ref<engine::Text> DescLab, TipLab, TipLab1, EmailTipLab;
    engine::Ref<engine::GameObject> TipsCash95;
    engine::Ref<engine::Button> GetToken, GetToken1, GoLevel, GoLevel1, SendBtn;
    engine::Ref<engine::GameObject> Email;
    engine::Ref<engine::InputField> EmailInput;
    engine::Ref<engine::GameObject> CashPanel, CashPanel1;

    void Start() override;
    void Update() override;
    void UpdateCashInfo();
    void UpdateState();
    void UpdateCoinOfferWallBalance() { UpdateCashInfo(); }
    void Reset();

    // Opens the payout page with one form (1 gift card, 2 wallet, 3 voucher) from $100.00 on;
    // below that, says what is needed and stays.
    void OpenPayout(int item);
    // The payout form's send button: checks the address and answers in EmailTipLab; sends nothing.
    void SendClick();
    void ShowPage(int page);

  protected:
    ::ui::BasePanel* MakePanel() override;
    void Connect(::ui::BasePanel* panel) override;

  private:
    double shownTokens_ = 0;  // the token count TokenBalanceLab shows
};

// Makes `reward` open the withdrawal dialog over the current one.
class OpenCashButton : public engine::Component {
  public:
    engine::Ref<engine::Button> reward;
    core::GameServices* services = nullptr;  // unset: the stand-ins
    void Start() override;
};

}  // namespace progress
