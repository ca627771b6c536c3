#include <gtest/gtest.h>

#include <set>

#include "CoreTestSupport.h"
#include "core/DailyPuzzle.h"
#include "core/GameSettings.h"
#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Statistics.h"
#include "engine/core/ProcessState.h"

using namespace core;

namespace {

CalendarDate D(const char* text) {
    const auto d = CalendarDate::Parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(CalendarDate{});
}

TEST(DailyCalendarTest, DayNumbersWeekdaysAndMonthLengths) {
    struct Case {
        const char* date;
        int64_t day;
        int weekday;  // 0 = Monday
    } cases[] = {
        {"1970-01-01", 0, 3},       {"1969-12-31", -1, 2},      {"2000-02-29", 11016, 1},
        {"2000-03-01", 11017, 2},   {"2027-01-05", 20823, 1},   {"1900-03-01", -25508, 3},
        {"9999-12-31", 2932896, 4}, {"0001-01-01", -719162, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumber(D(c.date)), c.day) << c.date;
        EXPECT_EQ(DateOfDayNumber(c.day), D(c.date)) << c.date;
        EXPECT_EQ(Weekday(D(c.date)), c.weekday) << c.date;
    }
    // Day after day over four centuries: each number is the next real date.
    CalendarDate prev = DateOfDayNumber(DayNumber(D("1899-12-31")));
    for (int64_t n = DayNumber(D("1900-01-01")); n <= DayNumber(D("2300-01-01")); ++n) {
        const CalendarDate d = DateOfDayNumber(n);
        ASSERT_TRUE(d.IsValid()) << n;
        ASSERT_LT(prev, d) << n;
        ASSERT_EQ(DayNumber(d), n);
        prev = d;
    }
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2027, 4), 30);
    EXPECT_EQ(DaysInMonth(2027, 12), 31);
}

TEST(DailyCalendarTest, NoPuzzleComesBackWithinTheYear) {
    // Over any 366 days in a row, across a leap year and a new year, the puzzles differ.
    constexpr std::size_t kPool = 400;
    for (const char* start : {"2027-12-01", "2028-02-28", "1999-06-30"}) {
        std::set<std::size_t> seen;
        const int64_t first = DayNumber(D(start));
        for (int64_t n = first; n < first + 366; ++n) {
            const std::size_t i = DailyPuzzle::IndexFor(DateOfDayNumber(n), kPool);
            EXPECT_LT(i, kPool);
            EXPECT_TRUE(seen.insert(i).second) << start << " + " << n - first;
        }
    }
    EXPECT_EQ(DailyPuzzle::IndexFor(D("2027-01-05"), kPool), DailyPuzzle::IndexFor(D("2028-02-09"), kPool));
    EXPECT_EQ(DailyPuzzle::IndexFor(D("1969-12-31"), kPool), kPool - 1);  // before 1970 too
    EXPECT_EQ(DailyPuzzle::IndexFor(D("2027-01-05"), 0), 0u);
}

TEST(DailyRewardTest, GrowsWithTheStreakUpToItsLimit) {
    const DailyReward reward;  // the built-in 100 + 50 a day for up to 7 days
    const int32_t expected[] = {100, 100, 150, 200, 250, 300, 350, 400, 400, 400};
    for (int streak = 0; streak < 10; ++streak) EXPECT_EQ(reward.For(streak), expected[streak]) << streak;
    EXPECT_EQ((DailyReward{20, 0, 1}).For(30), 20);
}

TEST(DailyRewardTest, TheSettingsFileSetsItWithinBounds) {
    const auto parse = [](const char* text) { return GameSettings::Parse(text, "test").dailyReward; };
    EXPECT_EQ(parse("{}"), DailyReward{});
    EXPECT_EQ(parse(R"({"daily_reward": {"base": 10, "per_day": 5, "max_days": 30}})"),
              (DailyReward{10, 5, 30}));
    // A bad value keeps its built-in default; the good ones beside it count.
    EXPECT_EQ(parse(R"({"daily_reward": {"base": -1, "per_day": 2.5, "max_days": 0}})"), DailyReward{});
    EXPECT_EQ(parse(R"({"daily_reward": {"base": "100", "per_day": 7, "max_days": 400}})"),
              (DailyReward{100, 7, 7}));
    EXPECT_EQ(parse(R"({"daily_reward": [1, 2]})"), DailyReward{});
}

class DailyRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCoreState();
        engine::ProcessState::ResetAll();
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        ResetCoreState();
    }
    PlayState play;
    DailyPuzzle daily;
    const DailyReward reward{};
};

TEST_F(DailyRecordTest, StreaksGrowDayByDayAndAMissedDayEndsThem) {
    struct Step {
        const char* solved;
        int32_t paid;
        int streak, best;  // as seen that day
        bool marked;
    } steps[] = {
        {"2027-01-30", 100, 1, 1, true}, {"2027-01-31", 150, 2, 2, true},
        {"2027-02-01", 200, 3, 3, true},  // across the month
        {"2027-02-01", 0, 3, 3, true},    // the same day again pays nothing
        {"2027-01-15", 0, 0, 3, false},   // nor a day before the last one (a clock set back)
        {"2027-02-03", 100, 1, 3, true},  // the 2nd was missed
        {"2027-02-04", 150, 2, 3, true},
    };
    int32_t coins = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.solved);
        EXPECT_EQ(daily.Solve(D(s.solved), play, reward), s.paid);
        coins += s.paid;
        EXPECT_EQ(play.Coins(), coins);
        EXPECT_EQ(daily.Streak(D(s.solved)), s.streak);
        EXPECT_EQ(daily.BestStreak(), s.best);
        EXPECT_EQ(daily.IsSolved(D(s.solved)), s.marked);
    }
    EXPECT_EQ(daily.Streak(D("2027-02-05")), 2);  // still alive until the day is over
    EXPECT_EQ(daily.Streak(D("2027-02-06")), 0);
    EXPECT_EQ(daily.SolvedDays(2027, 2), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(daily.SolvedDays(2027, 1), (std::vector<int>{30, 31}));
    EXPECT_FALSE(daily.IsSolved(D("2027-02-02")));
    // Each payment is a ledger row of its own, and the rows add up to the balance.
    const CurrencyTotals totals = play.Totals()[Currency::Coins];
    EXPECT_EQ(totals.earned, coins);
    EXPECT_EQ(totals.Balance(), play.Coins());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kStatsDailySolved), 5);
}

TEST_F(DailyRecordTest, ADamagedRecordReadsAsNoneAndLosesNothing) {
    Prefs::SetString(PrefKeys::kDailyLastSolved, "yesterday");
    Prefs::SetInt(PrefKeys::kDailyStreak, 9);
    Prefs::SetInt(PrefKeys::kDailyBest, 12);
    Prefs::SetString(PrefKeys::kDailySolvedDays, "2027-01-03||2027-13-01|2027-01-04");
    EXPECT_FALSE(daily.LastSolved());
    EXPECT_EQ(daily.Streak(D("2027-01-05")), 0);
    EXPECT_EQ(daily.SolvedDays(2027, 1), (std::vector<int>{3, 4}));
    // Solving starts a new streak; the best and the readable days stay.
    EXPECT_EQ(daily.Solve(D("2027-01-05"), play, reward), 100);
    EXPECT_EQ(daily.Streak(D("2027-01-05")), 1);
    EXPECT_EQ(daily.BestStreak(), 12);
    EXPECT_EQ(daily.SolvedDays(2027, 1), (std::vector<int>{3, 4, 5}));
}

TEST_F(DailyRecordTest, ThePoolGivesEachDayItsPuzzle) {
    std::vector<Level> pool;
    for (const char* letters : {"TAC", "EAT", "ODG"})
        pool.push_back(Level{letters, int(pool.size()) + 1, {"ACT"}, {}});
    daily.SetPool(pool);
    const auto a = daily.LevelFor(D("1970-01-01")), b = daily.LevelFor(D("1970-01-02")),
               c = daily.LevelFor(D("1970-01-04"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->word, "TAC");
    EXPECT_EQ(b->word, "EAT");
    EXPECT_EQ(c->word, "TAC");
    EXPECT_EQ(a->answers, "ACT|");
}

TEST_F(DailyRecordTest, AMissingPoolIsReportedOnce) {
    // The test's resource search finds nothing: no daily puzzle, and no crash on asking again.
    std::string why;
    EXPECT_FALSE(daily.EnsurePool(&why));
    EXPECT_NE(why.find("daily"), std::string::npos) << why;
    EXPECT_FALSE(daily.LevelFor(D("2027-01-05")));
    EXPECT_FALSE(daily.EnsurePool(&why));
}

TEST(StatisticsTest, PlayTimeReadsAsAPlayerSaysIt) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 s"},           {59, "59 s"},           {60, "1 min"}, {3599, "59 min"},
        {3600, "1 h 00 min"}, {45296, "12 h 34 min"}, {-5, "0 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Statistics::FormatPlayTime(seconds), text) << seconds;
}

}  // namespace
