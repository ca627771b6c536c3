/*
 * Picks what follows a solved level; a total of exactly 95 can bring the reward but never the tip.
 */
#include "core/LevelComplete.h"

namespace core {

CompletionFollowUp DecideFollowUp(const CompletionState& s) {
    if (!s.cashRewardTaken && s.showCash && s.totalCash <= kCashRewardLimit) return CompletionFollowUp::CashReward;
    if (s.totalCash > kCashRewardLimit && !s.tipShown) return CompletionFollowUp::CashTip;
    return CompletionFollowUp::Win;
}

}  // namespace core
