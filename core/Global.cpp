#include "core/Global.h"

#include "core/Catalogue.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"

namespace core {

int Global::GetCurrentLevel(const Catalogue& catalogue) {
    return Utils::Load(catalogue, Prefs::UnlockedChapter(), Prefs::UnlockedSubChapter(), Prefs::UnlockedLevel())
        .level;
}

// Only a stored 1 reads as true, here and in GetIsGetPraiseReward.
bool Global::GetIsPraise() { return Prefs::GetInt(PrefKeys::kHasPraise) == 1; }
void Global::SetIsPraise(int value) {
    Prefs::SetInt(PrefKeys::kHasPraise, value);
    Prefs::Save();
}
bool Global::GetIsGetPraiseReward() { return Prefs::GetInt(PrefKeys::kGetPraiseReward) == 1; }
void Global::SetIsGetPraiseReward(int value) {
    Prefs::SetInt(PrefKeys::kGetPraiseReward, value);
    Prefs::Save();
}

}  // namespace core
