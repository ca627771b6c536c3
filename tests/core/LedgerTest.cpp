#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "CoreTestSupport.h"
#include "core/Cash.h"
#include "core/Const.h"
#include "core/Ledger.h"
#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

using namespace core;
using engine::PlayerPrefs;

namespace {

class LedgerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCoreState(); }
    void TearDown() override {
        PlayerPrefs::Close();
        ResetCoreState();
    }
    std::string Db() const { return (dir_ / "settings.db").string(); }
    // Closes and opens the store again, as the next start of the game does.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(Db()));
    }
    static void ExpectWhole(PlayState& play) {
        const auto balances = play.LedgerBalances();
        std::array<int64_t, 3> sums{};
        for (const LedgerRow& row : Ledger::Rows())
            sums[static_cast<std::size_t>(row.currency)] += row.amount;
        EXPECT_EQ(sums, balances) << "coins, cents, tokens";
    }
    TempDir dir_;
};

std::vector<std::string> LedgerReasons(Currency c) {
    std::vector<std::string> out;
    for (const LedgerRow& row : Ledger::Rows())
        if (row.currency == c) out.push_back(row.reason);
    return out;
}

TEST_F(LedgerTest, AStoreFromBeforeTheLedgerStartsWithOneOpeningRowPerBalance) {
    ASSERT_TRUE(PlayerPrefs::Open(Db()));
    PlayerPrefs::SetInt(PrefKeys::kCoins, 350);
    PlayerPrefs::SetString(PrefKeys::kGameCash, "12.34");
    PlayerPrefs::SetString(PrefKeys::kGameTokens, "5000");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    PlayState play;
    play.CheckLedger();
    const auto rows = Ledger::Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (const LedgerRow& row : rows) {
        EXPECT_EQ(row.reason, "opening");
        EXPECT_EQ(row.amount, row.balance);
    }
    EXPECT_EQ(rows[0].amount, 350);
    EXPECT_EQ(rows[1].amount, 1234) << "cents";
    EXPECT_EQ(rows[2].amount, 5000) << "tokens";
    EXPECT_EQ(play.Coins(), 350);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kGameCash), "12.34") << "the stored keys are unchanged";

    // Stored: the next start adds nothing, the next change follows the opening row.
    Reopen();
    PlayState next;
    next.CheckLedger();
    next.CreditCoins(20, {LedgerReason::FreeCoinVideo});
    EXPECT_EQ(LedgerReasons(Currency::Coins), (std::vector<std::string>{"opening", "free_coin_video"}));
    ExpectWhole(next);
    const LedgerTotals totals = next.Totals();
    EXPECT_EQ(totals[Currency::Coins].carried, 350);
    EXPECT_EQ(totals[Currency::Coins].earned, 20);
}

TEST_F(LedgerTest, AFreshStoreHasNoRowsUntilABalanceMoves) {
    ASSERT_TRUE(PlayerPrefs::Open(Db()));
    PlayState play;
    play.CheckLedger();
    EXPECT_TRUE(Ledger::Rows().empty());
    EXPECT_FALSE(play.DebitCoins(100, {LedgerReason::Hint})) << "refused";
    EXPECT_TRUE(Ledger::Rows().empty()) << "a refused debit leaves no row";
}

// Every row is written with the balance and the caller's flag, in one flush: a kill while the
// flag is being written (after the balance and the row were set) leaves none of the three, a kill
// just after the credit returns leaves all three.
TEST_F(LedgerTest, ACreditItsFlagAndItsRowSurviveAKillTogetherOrNotAtAll) {
    const LevelPosition won{0, 1, 2};
    for (const bool killBeforeFlush : {true, false}) {
        SCOPED_TRACE(killBeforeFlush ? "killed before the flush" : "killed after the credit");
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir_ / "settings.db");
        std::filesystem::remove_all(dir_ / "settings.db-wal");
        std::filesystem::remove_all(dir_ / "settings.db.marker");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!PlayerPrefs::Open(Db())) _exit(3);
            PlayState play;
            play.SetCoins(40, {LedgerReason::Script});
            play.CreditCoins(5, {LedgerReason::LevelReward, won}, [&] {
                Prefs::SetIsFirstLevel(won);
                if (killBeforeFlush) raise(SIGKILL);
            });
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(PlayerPrefs::Open(Db()));
        PlayState play;
        const bool paid = play.Coins() == 45;
        EXPECT_EQ(play.Coins(), killBeforeFlush ? 40 : 45);
        EXPECT_EQ(Prefs::GetIsFirstLevel(won), paid ? 1 : 0);
        const std::vector<std::string> expected =
            paid ? std::vector<std::string>{"script", "level_reward"} : std::vector<std::string>{"script"};
        EXPECT_EQ(LedgerReasons(Currency::Coins), expected);
        ExpectWhole(play);
    }
}

// Sums stay exact where the stored doubles drift (0.1 added ten times is not 1.0), at the 32-bit
// coin limit, and for large token counts.
TEST_F(LedgerTest, RowsSumExactlyToTheBalances) {
    ASSERT_TRUE(PlayerPrefs::Open(Db()));
    PlayState play;
    for (int i = 0; i < 10; ++i)
        play.SetCash(play.Cash() + 0.1, {LedgerReason::LevelCash, LevelPosition{0, 0, i}});
    EXPECT_NE(play.Cash(), 1.0) << "the double drifts";
    play.SetCash(play.Cash() + 0.58, {LedgerReason::LevelCashVideo});
    play.SetCash(play.Cash() - 0.07, {LedgerReason::Script});
    EXPECT_EQ(play.Totals()[Currency::Cash].earned, 158);
    EXPECT_EQ(play.Totals()[Currency::Cash].carried, -7);

    const int32_t top = std::numeric_limits<int32_t>::max();
    play.SetCoins(top - 5, {LedgerReason::Script});
    play.CreditCoins(10, {LedgerReason::Purchase, std::nullopt, "zentrixlink.005"});
    EXPECT_EQ(play.Coins(), top);
    EXPECT_EQ(Ledger::Rows().back().amount, 5) << "the row holds what was paid, not what was asked";
    EXPECT_EQ(Ledger::Rows().back().product, "zentrixlink.005");
    ASSERT_TRUE(play.DebitCoins(100, {LedgerReason::Hint, LevelPosition{3, 1, 4}}));
    EXPECT_EQ(play.Totals()[Currency::Coins].spent, 100);

    play.SetTokens(9007199254740000.0, {LedgerReason::TokenOfferWall});
    play.SetTokens(play.Tokens() + 992, {LedgerReason::TokenOfferWall});
    ExpectWhole(play);
    Reopen();
    PlayState reopened;
    ExpectWhole(reopened);
    EXPECT_EQ(reopened.Totals()[Currency::Tokens].earned, 9007199254740992);
}

// A row that cannot be read is logged at open and set aside; the balance stays as stored and a
// repair row covers the difference, so the sum holds again. A balance written past the play state
// is caught the same way at the next change.
TEST_F(LedgerTest, ADamagedRowIsSetAsideWithALogLineAndNoBalanceIsLost) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"too few fields", "1767225600|coins|5|105|level_reward|"},
        {"an unknown currency", "1767225600|gems|5|105|level_reward||"},
        {"an amount that is not a number", "1767225600|coins|5x|105|level_reward||"},
        {"a bad level", "1767225600|coins|5|105|level_reward|0_x_1|"},
        {"a reason with a separator", "1767225600|coins|5|105|level reward||"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir_.path());
        ASSERT_TRUE(PlayerPrefs::Open(Db()));
        {
            PlayState play;
            play.CreditCoins(100, {LedgerReason::DailyGift});
            play.CreditCoins(5, {LedgerReason::LevelReward, LevelPosition{0, 0, 0}});
            play.CreditCoins(20, {LedgerReason::FreeCoinVideo});
        }
        const std::vector<std::string> keys = PlayerPrefs::KeysWithPrefix(Ledger::kRowPrefix);
        ASSERT_EQ(keys.size(), 3u);
        PlayerPrefs::SetString(keys[1], c.text);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();

        PlayState play;
        play.CheckLedger();
        const std::string logged = engine::Log::LastLine(engine::LogLevel::Error);
        EXPECT_NE(logged.find(keys[1]), std::string::npos) << logged;
        EXPECT_EQ(play.Coins(), 125);
        EXPECT_EQ(LedgerReasons(Currency::Coins),
                  (std::vector<std::string>{"daily_gift", "free_coin_video", "repair"}));
        EXPECT_EQ(PlayerPrefs::KeysWithPrefix(Ledger::kDamagedPrefix).size(), 1u) << "kept aside";
        ExpectWhole(play);
        Reopen();
        PlayState again;
        again.CheckLedger();
        EXPECT_EQ(Ledger::Rows().size(), 3u) << "repaired once";
    }

    PlayState play;
    PlayerPrefs::SetInt(std::string(Const::CURRENCY), 1000);  // not through the play state
    play.CreditCoins(1, {LedgerReason::BonusWords});
    EXPECT_EQ(LedgerReasons(Currency::Coins).end()[-2], "repair");
    ExpectWhole(play);
}

TEST_F(LedgerTest, RowsPrintAsJsonWithExactAmounts) {
    LedgerRow row;
    row.time = 1767225600;
    row.currency = Currency::Cash;
    row.amount = -7;
    row.balance = 1234;
    row.reason = "level_cash";
    row.level = LevelPosition{1, 2, 3};
    EXPECT_EQ(row.ToJson(),
              "{\"time\":\"2026-01-01T00:00:00Z\",\"currency\":\"cash\",\"amount\":-0.07,\"balance\":12.34,"
              "\"reason\":\"level_cash\",\"level\":\"1 2 3\"}");
    row.currency = Currency::Coins;
    row.level.reset();
    row.product = "zentrixlink.001";
    EXPECT_EQ(row.ToJson(),
              "{\"time\":\"2026-01-01T00:00:00Z\",\"currency\":\"coins\",\"amount\":-7,\"balance\":1234,"
              "\"reason\":\"level_cash\",\"product\":\"zentrixlink.001\"}");
    const auto back = LedgerRow::Parse(9, row.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), row.ToJson());
}

}  // namespace
