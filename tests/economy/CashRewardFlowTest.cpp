#include <gtest/gtest.h>

#include "core/Cash.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "economy/CashRewardFlow.h"
#include "economy/LevelCashRule.h"
#include "tests/economy/EconomyFixture.h"

using core::VideoRewardAdPos;
using core::cash::ToCents;
using economy::CashRewardFlow;
using F = core::CompletionFollowUp;
using economy_test::CashFixture;
using economy_test::ScriptedRandom;

namespace {
class CashRewardFlowTest : public CashFixture {
  protected:
    CashRewardFlow flow;
    // The first draw is the offer's, the second the video factor's.
    void StartWithOffer(double cash, float offer) {
        SetTotal(cash);
        ScriptedRandom random({offer});
        flow.Start(play, random);
    }
};
}  // namespace

TEST_F(CashRewardFlowTest, PlainCollectPaysTheOfferOnceAndMarksTheLevel) {
    StartWithOffer(10.0, 0.5f);
    EXPECT_EQ(flow.Offer(), 0.5);
    EXPECT_TRUE(flow.CollectEnabled() && flow.VideoEnabled());
    const auto paid = flow.Collect();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->toast, "Congratulations! You earned $ 0.50");
    EXPECT_EQ(ToCents(play.Cash()), 1050);
    EXPECT_EQ(core::Prefs::GetIsGetCashReward(play.Played()), 1);
    EXPECT_FALSE(flow.CollectEnabled() || flow.VideoEnabled());
    // A second press, or a late video reward, pays nothing more.
    EXPECT_FALSE(flow.Collect());
    ScriptedRandom factor({2.0f});
    EXPECT_FALSE(flow.OnVideoReward(VideoRewardAdPos::DoubleCash, factor));
    EXPECT_EQ(ToCents(play.Cash()), 1050);
}

TEST_F(CashRewardFlowTest, DoublingVideoPaysAFactorInRangeOnce) {
    StartWithOffer(20.0, 0.37f);
    flow.VideoRequested();
    EXPECT_TRUE(flow.CollectEnabled());
    EXPECT_FALSE(flow.VideoEnabled());
    // A reward for another screen's video is not ours.
    ScriptedRandom factor({1.5f});
    EXPECT_FALSE(flow.OnVideoReward(VideoRewardAdPos::FreeCoin, factor));
    EXPECT_EQ(core::Prefs::GetIsGetCashReward(play.Played()), 0);
    auto& real = economy::DefaultRandomSource::Instance();
    const auto paid = flow.OnVideoReward(VideoRewardAdPos::DoubleCash, real);
    ASSERT_TRUE(paid);
    const int64_t got = ToCents(play.Cash()) - 2000;
    EXPECT_GE(got, 38);  // at least a cent above the offer
    EXPECT_LE(got, 74);  // 0.37 x 2.01 = 0.7437
    EXPECT_EQ(paid->toast, "Congratulations! You earned " + core::Global::GetCashStr(paid->amount));
    EXPECT_EQ(core::Prefs::GetIsGetCashReward(play.Played()), 1);
    EXPECT_FALSE(flow.OnVideoReward(VideoRewardAdPos::DoubleCash, real));
    EXPECT_FALSE(flow.Collect());
    EXPECT_EQ(ToCents(play.Cash()) - 2000, got);
}

TEST_F(CashRewardFlowTest, FailedOrClosedVideoPaysNothingAndReenablesBoth) {
    StartWithOffer(1.0, 0.4f);
    flow.VideoRequested();
    flow.OnVideoEnded();
    EXPECT_TRUE(flow.CollectEnabled() && flow.VideoEnabled());
    EXPECT_EQ(play.Cash(), 1.0);
    EXPECT_EQ(core::Prefs::GetIsGetCashReward(play.Played()), 0);
    // After a payment an ended video turns nothing back on.
    ASSERT_TRUE(flow.Collect());
    flow.OnVideoEnded();
    EXPECT_FALSE(flow.CollectEnabled() || flow.VideoEnabled());
}

TEST(CashRewardDoubling, AtLeastOneCentMoreAndSinglePrecision) {
    struct Case { double offer; float factor; float paid; };
    const Case cases[] = {
        {0.01, 1.01f, 0.02f}, {0.01, 2.01f, 0.02f},  // 0.01 x r rounds to 0.01 or 0.02; 0.01 is bumped
        {0.50, 1.01f, 0.51f},                        // just below 0.505: rounds to the offer, bumped
        {0.50, 2.01f, 1.00f},                        // just below 1.005
        {0.30, 1.50f, 0.45f}, {0.80, 2.01f, 1.61f},
    };
    for (const Case& c : cases) EXPECT_EQ(CashRewardFlow::DoubledAmount(c.offer, c.factor), c.paid) << c.offer << " x " << c.factor;
}

TEST_F(CashRewardFlowTest, ToastsNameTokensAboveNinetySix) {
    StartWithOffer(95.99, 0.02f);
    auto paid = flow.Collect();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->toast, "Congratulations! You earned 20000 Tokens");
    // The doubled payment names twice the offer in tokens, whatever the factor.
    CashRewardFlow second;
    SetTotal(95.99);
    ScriptedRandom draws({0.02f, 1.9f});
    second.Start(play, draws);
    paid = second.OnVideoReward(VideoRewardAdPos::DoubleCash, draws);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->toast, "Congratulations! You earned 40000 Tokens");
    // Exactly $96.00 after the payment is not above 96.
    EXPECT_EQ(CashRewardFlow::EarnedToast(95.999999, 0.5, 500000), "Congratulations! You earned $ 0.50");
}

TEST(CashRewardButtons, VideoOfferFromTheDoublingThreshold) {
    EXPECT_FALSE(CashRewardFlow::OffersVideo(4, 5));
    EXPECT_TRUE(CashRewardFlow::OffersVideo(5, 5));
    EXPECT_TRUE(CashRewardFlow::OffersVideo(1, 0));  // no configuration: threshold 0
}

// The rule compares the total to the cent: what the counter shows is what the $95 limit sees.
TEST_F(CashFixture, FollowUpComparesTheShownTotal) {
    struct Case { double cash; double tokens; F next; };
    const Case cases[] = {
        {95.0, 0, F::CashReward},
        {94.999999, 0, F::CashReward},  // shows "$ 95.00": still at the limit
        {95.004, 0, F::CashReward},
        {95.0, 10000, F::CashTip},       // + one cent of tokens
        {95.01, 0, F::CashTip},
    };
    for (const Case& c : cases) {
        core::Prefs::SetInt(core::PrefKeys::kUserFirst95, 0);
        play.SetCash(c.cash, {core::LedgerReason::Script});
        play.SetTokens(c.tokens, {core::LedgerReason::Script});
        EXPECT_EQ(economy::TakeLevelFollowUp(play, true), c.next) << c.cash << " + " << c.tokens << " tokens";
    }
}

TEST_F(CashFixture, TipAtNinetyNineFiftyComesOnce) {
    SetTotal(99.5);
    EXPECT_EQ(economy::TakeLevelFollowUp(play, true), F::CashTip);
    EXPECT_EQ(core::Prefs::GetInt(core::PrefKeys::kUserFirst95), 1);
    EXPECT_EQ(economy::TakeLevelFollowUp(play, true), F::Win);
    // The paid flag is per level: another level of a cash player at $10 still pays.
    SetTotal(10);
    core::Prefs::SetIsGetCashReward(play.Played(), 1);
    EXPECT_EQ(economy::TakeLevelFollowUp(play, true), F::Win);
    play.SetPlayed({0, 0, 1});
    EXPECT_EQ(economy::TakeLevelFollowUp(play, true), F::CashReward);
}
