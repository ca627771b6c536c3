/*
 * Turns counts of bonus words into a coin claim. Compute works only on the counters passed in;
 * ClaimStored feeds it the stored ones and writes back what the claim changed.
 */
#include "core/ExtraReward.h"

#include <algorithm>
#include <cmath>

#include "core/Prefs.h"
#include "engine/core/Log.h"

namespace core {

std::optional<ExtraClaim> ExtraClaim::Compute(int progress, int target, int totalAdded) {
    if (target <= 0 || progress < target) return std::nullopt;
    ExtraClaim claim;
    // The integer division comes first, so only whole fives count: a target of 5 gives 2 flights
    // and 50 coins, 10 gives 4 and 100.
    claim.flights = target / 5 * 2;
    claim.coins = claim.flights * kCoinsPerFlight;
    // Progress 12 at target 5 leaves 7, claimable again at 5 but not once the target is 10.
    claim.progress = progress - target;
    claim.target = target;
    if (target == kFirstTarget && totalAdded > kWordsBeforeLaterTarget) {
        claim.target = kLaterTarget;
        claim.targetRaised = true;
    }
    return claim;
}

float ExtraClaim::BarFraction(float progress, float target) {
    // Written as a negation so that a NaN target also gives 0.
    if (!(target > 0)) return 0;
    return std::clamp(progress / target, 0.0f, 1.0f);
}

namespace {
// Cut towards zero; a value no integer holds reads as 0.
long long Whole(float value) {
    // The bound keeps the cast within long long, where a larger value would be undefined
    // behaviour.
    return std::isfinite(value) && std::fabs(value) < 1e15f ? static_cast<long long>(value) : 0;
}
}  // namespace

std::string ExtraClaim::ProgressText(float progress, float target) {
    // A full jar reads full: words past the target wait for the next jar.
    if (target > 0 && progress > target) progress = target;
    return std::to_string(Whole(progress)) + "/" + std::to_string(Whole(target));
}

int ExtraClaim::StoredTarget() {
    const int target = Prefs::ExtraTarget();
    if (target > 0) return target;
    engine::Log::Warning(engine::Cat("ExtraClaim: the stored bonus-word target is ", target, "; using ", kFirstTarget));
    return kFirstTarget;
}

std::optional<ExtraClaim> ExtraClaim::ClaimStored() {
    const int target = StoredTarget();
    const std::optional<ExtraClaim> claim = Compute(Prefs::ExtraProgress(), target, Prefs::TotalExtraAdded());
    if (!claim) return std::nullopt;
    Prefs::SetExtraProgress(claim->progress);
    // Compared with the raw stored value, so a stored 0 that was read as 5 is also replaced here.
    if (claim->target != Prefs::ExtraTarget()) Prefs::SetExtraTarget(claim->target);
    return claim;
}

}  // namespace core
