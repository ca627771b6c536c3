#include "economy/LevelCashRule.h"

#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"

namespace economy {

LevelFollowUp DecideLevelFollowUp(bool levelPaid, bool showCash, int64_t totalCents, bool tip95Shown) {
    if (!levelPaid && showCash && totalCents <= 9500) return LevelFollowUp::CashReward;
    if (totalCents > 9500 && !tip95Shown) return LevelFollowUp::Tip95;
    return LevelFollowUp::LevelComplete;
}

LevelFollowUp TakeLevelFollowUp(bool showCash) {
    const LevelFollowUp next =
        DecideLevelFollowUp(core::Prefs::GetIsGetCashReward() != 0, showCash, core::Global::GetTotalCents(),
                            core::Prefs::GetInt(core::PrefKeys::kUserFirst95, 0) != 0);
    if (next == LevelFollowUp::Tip95) core::Prefs::SetInt(core::PrefKeys::kUserFirst95, 1);
    return next;
}

}  // namespace economy
