#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "economy/MoneyManager.h"
#include "engine/services/PlayerPrefs.h"

using economy::MoneyManager;

namespace {
class MoneyManagerTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        MoneyManager::onBalanceChanged.Clear();
        MoneyManager::onBallanceIncreased.Clear();
        MoneyManager::onBalanceChanged.Add([this] { journal.push_back("changed"); });
        MoneyManager::onBallanceIncreased.Add(
            [this](int32_t v) { journal.push_back("increased " + std::to_string(v)); });
    }
    void TearDown() override {
        MoneyManager::onBalanceChanged.Clear();
        MoneyManager::onBallanceIncreased.Clear();
        engine::PlayerPrefs::DeleteAll();
    }
};
}  // namespace

TEST_F(MoneyManagerTest, AbsentBalanceIsZeroAndSetRaisesNothing) {
    EXPECT_EQ(MoneyManager::GetBalance(), 0);
    MoneyManager::SetBalance(42);
    EXPECT_EQ(MoneyManager::GetBalance(), 42);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MoneyManagerTest, DebitNeedsTheWholeAmount) {
    MoneyManager::SetBalance(100);
    EXPECT_FALSE(MoneyManager::DebitBalance(101));
    EXPECT_EQ(MoneyManager::GetBalance(), 100);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(MoneyManager::DebitBalance(100));
    EXPECT_EQ(MoneyManager::GetBalance(), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"changed"});
}

TEST_F(MoneyManagerTest, CreditRaisesChangedThenIncreased) {
    MoneyManager::CreditBalance(25);
    EXPECT_EQ(MoneyManager::GetBalance(), 25);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed", "increased 25"}));
}

TEST_F(MoneyManagerTest, CreditHoldsAtTheTopInsteadOfWrapping) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    MoneyManager::SetBalance(top - 5);
    MoneyManager::CreditBalance(10);
    EXPECT_EQ(MoneyManager::GetBalance(), top);
}

namespace {
TEST(MoneyLabel, EveryBalanceFitsTheCounter) {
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
