#pragma once
#include <optional>
#include <string>

namespace core {

// The bonus-word reward: words found count towards a target; a claim pays coins for one target's
// worth and keeps the surplus. The target is 5 until the first claim made after more than 10 bonus
// words in all, then 10 for good.
struct ExtraClaim {
    static constexpr int kFirstTarget = 5;
    static constexpr int kLaterTarget = 10;
    static constexpr int kWordsBeforeLaterTarget = 10;
    // A flying coin credits 5 coins five times as it lands.
    static constexpr int kCoinsPerFlight = 25;

    int flights = 0;      // coins flown to the counter: 2 per 5 words of target
    int coins = 0;        // flights * kCoinsPerFlight
    int progress = 0;     // words counted after the claim (the surplus)
    int target = 0;       // words needed for the next claim
    bool targetRaised = false;

    // The claim due with these counters; nothing while progress is below the target (or the target
    // is not positive, which no claim could ever reach).
    static std::optional<ExtraClaim> Compute(int progress, int target, int totalAdded);
    bool canClaimAgain() const { return target > 0 && progress >= target; }

    // Width of the progress bar as a share of its full width: progress / target within 0..1; 0 for a
    // target that is not positive.
    static float BarFraction(float progress, float target);
    // "3/5": both as whole numbers, the progress at most the target.
    static std::string ProgressText(float progress, float target);

    // Makes the claim on the stored counters (progress, and the target when it rises); nothing when
    // none is due. A stored target that is not positive is logged and read as the first target.
    static std::optional<ExtraClaim> ClaimStored();
    // The stored target, with the same check.
    static int StoredTarget();
};

}  // namespace core
