/*
 * Checks the reward for extra words: when progress reaches the target, a claim pays coins, takes
 * the target off the progress and may raise the target. The rules are first tried as pure
 * calculations from three numbers, then through the stored counters, where one call reads them,
 * claims and writes the new values back.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/ExtraReward.h"
#include "core/Prefs.h"

using namespace core;

namespace {

TEST(ExtraClaimTest, DecisionTable) {
    struct Case {
        int progress, target, totalAdded;
        bool due;
        // These values are compared only when a claim is due. The payout is ten coins per word of
        // the old target: 5 gives 50 even when the same claim raises the target to 10.
        int coins, progressAfter, targetAfter;
        bool claimAgain;
    } cases[] = {
        {7, 5, 7, true, 50, 2, 5, false},     // surplus carries over
        {5, 5, 12, true, 50, 0, 10, false},   // more than 10 words in all: the target becomes 10
        {5, 5, 10, true, 50, 0, 5, false},    // exactly 10 is not more than 10
        {10, 5, 10, true, 50, 5, 5, true},    // a second reward already waits
        {12, 5, 12, true, 50, 7, 10, false},  // the surplus falls short of the raised target
        {10, 10, 40, true, 100, 0, 10, false},
        {4, 5, 4, false, 0, 0, 0, false},
        {3, 0, 3, false, 0, 0, 0, false},     // a target no claim can reach
    };
    for (const Case& c : cases) {
        const auto claim = ExtraClaim::Compute(c.progress, c.target, c.totalAdded);
        SCOPED_TRACE(::testing::Message() << c.progress << "/" << c.target << " total " << c.totalAdded);
        ASSERT_EQ(claim.has_value(), c.due);
        if (!claim) continue;
        EXPECT_EQ(claim->coins, c.coins);
        EXPECT_EQ(claim->flights * ExtraClaim::kCoinsPerFlight, c.coins);
        EXPECT_EQ(claim->progress, c.progressAfter);
        EXPECT_EQ(claim->target, c.targetAfter);
        // A total above 10 does not always count as a raise: with the target already at 10 and a
        // total of 40, it stays at 10 and the flag is false.
        EXPECT_EQ(claim->targetRaised, c.targetAfter != c.target);
        EXPECT_EQ(claim->canClaimAgain(), c.claimAgain);
    }
}

TEST(ExtraClaimTest, BarAndText) {
    EXPECT_FLOAT_EQ(ExtraClaim::BarFraction(3, 5), 0.6f);
    // The fraction is kept between 0 and 1, and a target of 0 gives an empty bar instead of a
    // division by zero.
    EXPECT_FLOAT_EQ(ExtraClaim::BarFraction(7, 5), 1.0f);
    EXPECT_FLOAT_EQ(ExtraClaim::BarFraction(-1, 5), 0.0f);
    EXPECT_FLOAT_EQ(ExtraClaim::BarFraction(3, 0), 0.0f);
    EXPECT_EQ(ExtraClaim::ProgressText(3, 5), "3/5");
    EXPECT_EQ(ExtraClaim::ProgressText(0, 10), "0/10");
    EXPECT_EQ(ExtraClaim::ProgressText(8, 5), "5/5");
}

class ExtraClaimStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCoreState(); }
    void TearDown() override { ResetCoreState(); }
};

TEST_F(ExtraClaimStoreTest, AClaimUpdatesTheStoredCounters) {
    EXPECT_FALSE(ExtraClaim::ClaimStored()) << "nothing found yet";
    Prefs::SetExtraProgress(5);
    Prefs::SetTotalExtraAdded(12);
    // No target was stored, so the first target of 5 applies: 5 - 5 leaves 0, and the total of 12
    // raises the target to 10.
    const auto claim = ExtraClaim::ClaimStored();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->coins, 50);
    EXPECT_EQ(Prefs::ExtraProgress(), 0);
    EXPECT_EQ(Prefs::ExtraTarget(), 10);
    EXPECT_EQ(ExtraClaim::ProgressText(Prefs::ExtraProgress(), Prefs::ExtraTarget()), "0/10");
}

TEST_F(ExtraClaimStoreTest, ADamagedTargetReadsAsTheFirstTarget) {
    Prefs::SetExtraTarget(0);
    Prefs::SetExtraProgress(6);
    const auto claim = ExtraClaim::ClaimStored();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->coins, 50);
    // The stored 0 is read as 5, so 6 - 5 leaves 1. Compute given a plain 0 would refuse the
    // claim.
    EXPECT_EQ(Prefs::ExtraProgress(), 1);
    EXPECT_EQ(Prefs::ExtraTarget(), 5);
}

}  // namespace
