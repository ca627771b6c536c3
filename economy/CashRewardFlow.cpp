#include "economy/CashRewardFlow.h"

#include "core/Cash.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/Log.h"

namespace economy {
using core::cash::ToCents;

void CashRewardFlow::Start(core::PlayState& play, IRandomSource& random) {
    play_ = &play;
    addCash_ = Global::GetAddCash(random);
    collectEnabled_ = videoEnabled_ = true;
    paid_ = false;
}

std::optional<CashRewardFlow::Payment> CashRewardFlow::Collect() {
    if (paid_ || !collectEnabled_) return std::nullopt;
    // The token form names the offer itself.
    return Pay(addCash_, ToCents(addCash_) * 10000, core::LedgerReason::LevelCash);
}

void CashRewardFlow::VideoRequested() {
    // The collect button stays on, so the offer can still be taken plainly.
    if (!paid_) videoEnabled_ = false;
}

std::optional<CashRewardFlow::Payment> CashRewardFlow::OnVideoReward(core::VideoRewardAdPos pos,
                                                                     IRandomSource& random) {
    if (pos != core::VideoRewardAdPos::DoubleCash || paid_) return std::nullopt;
    const float factor = random.Range(1.01f, 2.01f);
    engine::Log::Info(engine::Cat("CashRewardFlow: doubling factor ", factor));
    // The token form names twice the offer, not the drawn multiple.
    return Pay(static_cast<double>(DoubledAmount(addCash_, factor)), 2 * ToCents(addCash_) * 10000,
               core::LedgerReason::LevelCashVideo);
}

// A close notice that arrives after the payment must not bring the buttons back.
void CashRewardFlow::OnVideoEnded() {
    if (paid_) return;
    collectEnabled_ = videoEnabled_ = true;
}

float CashRewardFlow::DoubledAmount(double offer, float factor) {
    float a = static_cast<float>(core::cash::RoundCash(offer * static_cast<double>(factor)));
    const auto b = static_cast<float>(core::cash::RoundCash(offer));
    // Rounding can swallow a small factor: 0.01 times 1.2 is 0.012, which rounds to 0.01, so a
    // cent is added to make 0.02.
    if (a == b) a += 0.01f;
    return a;
}

std::string CashRewardFlow::EarnedToast(double cashAfter, double shownDollars, int64_t shownTokens) {
    // Judged by the cash after the payment; exactly 9600 cents still shows dollars.
    if (ToCents(cashAfter) > kTokenToastAboveCents)
        return "Congratulations! You earned " + std::to_string(shownTokens) + " Tokens";
    return "Congratulations! You earned " + Global::GetCashStr(shownDollars);
}

CashRewardFlow::Payment CashRewardFlow::Pay(double amount, int64_t tokensNamed, core::LedgerReason reason) {
    const double before = play_ ? play_->Cash() : 0.0;
    const double after = before + amount;
    // Money the player was just shown, and the flag that it was paid, survive a crash together.
    if (play_) {
        const core::LevelPosition level = play_->Played();
        play_->SetCash(after, {reason, level}, [level] { core::Prefs::SetIsGetCashReward(level, 1); });
    } else {
        engine::Log::Error("CashRewardFlow: not started with a play state; nothing paid");
    }
    paid_ = true;
    collectEnabled_ = videoEnabled_ = false;
    return Payment{amount, EarnedToast(after, amount, tokensNamed)};
}

}  // namespace economy
