#pragma once
#include <cstdint>
#include <string_view>

namespace economy {

// What follows a completed level, as far as cash decides it.
enum class LevelFollowUp { CashReward, Tip95, LevelComplete };

// The text of the one-time tip for players above $95.
inline constexpr std::string_view kTip95Title = "TIPS";
inline constexpr std::string_view kTip95Text = "When the cash is above $95, you can only get it through Special Offers.";

// The decision alone: the cash reward while the level is unpaid, the player sees cash and the total
// is at most $95; else the tip once above $95; else straight to the level-complete dialog.
LevelFollowUp DecideLevelFollowUp(bool levelPaid, bool showCash, int64_t totalCents, bool tip95Shown);

// The decision on the stored state of Global's current level. A Tip95 answer also stores the tip as
// shown, so it comes once per installation.
LevelFollowUp TakeLevelFollowUp(bool showCash);

}  // namespace economy
