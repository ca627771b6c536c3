/*
 * Runs a table of finished-level states through DecideFollowUp and checks which follow-up each one
 * gets.
 */
#include <gtest/gtest.h>

#include "core/LevelComplete.h"

using namespace core;

TEST(LevelCompleteTest, CashRewardThenTipThenWin) {
    using F = CompletionFollowUp;
    struct Case {
        const char* name;
        CompletionState state;
        F expected;
    };
    // The values are reward taken, cash features shown, cash held and tip shown. The $95 limit is
    // inclusive: 95 still gets the reward, 99.5 the tip.
    const Case cases[] = {
        {"cash shown, untaken, $10", {false, true, 10, false}, F::CashReward},
        {"cash shown, untaken, exactly $95", {false, true, 95, false}, F::CashReward},
        {"cash reward already taken", {true, true, 10, false}, F::Win},
        {"cash features hidden", {false, false, 10, false}, F::Win},
        {"above $95, tip not yet shown", {false, true, 99.5, false}, F::CashTip},
        {"above $95, features hidden: the tip still comes once", {false, false, 99.5, false}, F::CashTip},
        {"above $95, tip shown before", {false, true, 99.5, true}, F::Win},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideFollowUp(c.state), c.expected) << c.name;
}
