/*
 * Collects the play state, the stored total and the tip flag, lets core::DecideFollowUp choose and
 * passes its answer on.
 */
#include "economy/LevelCashRule.h"

#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"

namespace economy {

core::CompletionFollowUp TakeLevelFollowUp(const core::PlayState& play, bool showCash) {
    core::CompletionState state;
    state.cashRewardTaken = play.CashRewardTaken();
    state.showCash = showCash;
    state.totalCash = core::Global::GetTotalCash();
    state.tipShown = core::Prefs::GetInt(core::PrefKeys::kUserFirst95, 0) != 0;
    const core::CompletionFollowUp next = core::DecideFollowUp(state);
    // Asking has a side effect: after a CashTip answer, the next call sees tipShown set.
    if (next == core::CompletionFollowUp::CashTip) core::Prefs::SetInt(core::PrefKeys::kUserFirst95, 1);
    return next;
}

}  // namespace economy
