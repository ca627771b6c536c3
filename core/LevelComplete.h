#pragma once

namespace core {

// What follows a solved level, in order of preference: the cash reward while the level's cash is
// untaken, the features are shown and the total is at most $95; once the total passes $95, a tip
// the first time; otherwise the level-complete dialog.
enum class CompletionFollowUp { CashReward, CashTip, Win };

struct CompletionState {
    bool cashRewardTaken = false;
    bool showCash = false;
    double totalCash = 0;
    bool tipShown = false;  // "data_user_first_95"
};

inline constexpr double kCashRewardLimit = 95;

CompletionFollowUp DecideFollowUp(const CompletionState& s);

}  // namespace core
