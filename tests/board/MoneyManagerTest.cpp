#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/PlayState.h"
#include "economy/MoneyManager.h"
#include "engine/services/PlayerPrefs.h"

namespace {
// A fresh play state per case, over an empty store.
class MoneyManagerTest : public ::testing::Test {
  protected:
    core::PlayState play;
    std::vector<std::string> journal;
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        play.onCoinsChanged.Add([this] { journal.push_back("changed"); });
        play.onCoinsIncreased.Add([this](int32_t v) { journal.push_back("increased " + std::to_string(v)); });
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
};
}  // namespace

TEST_F(MoneyManagerTest, AbsentBalanceIsZeroAndSetRaisesChangedOnly) {
    EXPECT_EQ(play.Coins(), 0);
    play.SetCoins(42, {core::LedgerReason::Script});
    EXPECT_EQ(play.Coins(), 42);
    EXPECT_EQ(journal, std::vector<std::string>{"changed"});
}

TEST_F(MoneyManagerTest, DebitNeedsTheWholeAmount) {
    play.SetCoins(100, {core::LedgerReason::Script});
    journal.clear();
    EXPECT_FALSE(play.DebitCoins(101, {core::LedgerReason::Hint}));
    EXPECT_EQ(play.Coins(), 100);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(play.DebitCoins(100, {core::LedgerReason::Hint}));
    EXPECT_EQ(play.Coins(), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"changed"});
}

TEST_F(MoneyManagerTest, CreditRaisesChangedThenIncreased) {
    play.CreditCoins(25, {core::LedgerReason::Script});
    EXPECT_EQ(play.Coins(), 25);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "increased 25"}));
}

TEST_F(MoneyManagerTest, CreditHoldsAtTheTopInsteadOfWrapping) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    play.SetCoins(top - 5, {core::LedgerReason::Script});
    play.CreditCoins(10, {core::LedgerReason::Script});
    EXPECT_EQ(play.Coins(), top);
}

namespace {
TEST(MoneyLabel, EveryBalanceFitsTheCounter) {
    // Texts of up to five characters, sign included, stay plain: 99999 and -9999 do, while -99999
    // becomes -99.9K. Digits are cut, not rounded, so 999999 gives 999K and not 1M.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},           {950, "950"},         {99999, "99999"},    {-99999, "-99.9K"}, {-9999, "-9999"}, {100000, "100K"},
        {123456, "123K"},   {999999, "999K"},     {1000000, "1M"},     {1234567, "1.23M"}, {12345678, "12.3M"},
        {-1050000, "-1.05M"}, {2147483647, "2.14B"}, {-2147483647 - 1, "-2.14B"},
    };
    for (const auto& [balance, text] : cases) {
        EXPECT_EQ(economy::MoneyManager::Label(balance), text) << balance;
        EXPECT_LE(economy::MoneyManager::Label(balance).size(), 6u);
    }
}
}  // namespace
