#include "net/InviteRewards.h"

#include "core/PrefKeys.h"
#include "core/Prefs.h"

namespace net {

double InviteRewards::OnCodeAccepted(GameData& data, core::PlayState& play) {
    data.InviteCodeUsed = true;
    const double cash = play.Cash();
    const double paid = cash <= kCodeCashLimit ? kCodeReward : 0.0;
    // The used flag and the payment are stored together.
    play.SetCash(cash + paid, {core::LedgerReason::InviteCode}, [] { core::Prefs::SetInt(core::PrefKeys::kUserCodeUsed, 1); });
    return paid;
}

double InviteRewards::FriendRewardAmount(int useCount) {
    return useCount > kFullRewardCount ? static_cast<double>(0.1f) : 1.0;
}

bool InviteRewards::CanCollect(const core::PlayState& play) {
    return play.Cash() <= kCollectCashLimit;
}

double InviteRewards::OnRewardCollected(double amount, core::PlayState& play) {
    const double cash = play.Cash();
    if (cash > kCollectCashLimit) return 0.0;
    play.SetCash(cash + amount, {core::LedgerReason::InviteReward});
    return amount;
}

}  // namespace net
