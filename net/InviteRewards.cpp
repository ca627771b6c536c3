#include "net/InviteRewards.h"

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"

namespace net {

double InviteRewards::OnCodeAccepted(GameData& data) {
    data.InviteCodeUsed = true;
    core::Prefs::SetInt(core::PrefKeys::kUserCodeUsed, 1);
    const double cash = core::Utils::GetCash();
    const double paid = cash <= kCodeCashLimit ? kCodeReward : 0.0;
    if (paid > 0) core::Utils::SetCash(cash + paid);
    core::Prefs::Save();
    return paid;
}

double InviteRewards::FriendRewardAmount(int useCount) {
    return useCount > kFullRewardCount ? static_cast<double>(0.1f) : 1.0;
}

bool InviteRewards::CanCollect() {
    return core::Utils::GetCash() <= kCollectCashLimit;
}

double InviteRewards::OnRewardCollected(double amount) {
    const double cash = core::Utils::GetCash();
    if (cash > kCollectCashLimit) return 0.0;
    core::Utils::SetCash(cash + amount);
    core::Prefs::Save();
    return amount;
}

}  // namespace net
