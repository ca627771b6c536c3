/*
 * Checks which calendar days pay a daily gift, first on plain dates and then through the stored
 * date of the last gift. The fixture starts each test with an empty store and replaces today's
 * date, so a test moves time forward or back by calling SetToday. Results are read both from the
 * gift object and from the stored year, month and day.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/DailyGift.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/ProcessState.h"

using namespace core;

namespace {

// A bad date fails the test but still returns a default date, so the caller never reads an empty
// optional.
CalendarDate D(const char* text) {
    const auto d = CalendarDate::Parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(CalendarDate{});
}

TEST(DailyGiftDateTest, OnlyALaterDayPays) {
    struct Case {
        const char* lastGift;
        const char* today;
        bool pays;
    } cases[] = {
        {"2024-03-05", "2024-03-05", false},  // same day
        {"2024-03-05", "2024-03-06", true},   // next day
        {"2024-01-31", "2024-02-01", true},   // new month, earlier day of the month
        {"2023-12-31", "2024-01-01", true},   // new year
        {"2024-03-05", "2024-03-04", false},  // clock set back a day
        {"2024-03-02", "2024-02-20", false},  // set back a month, to a later day of the month
        {"2025-01-01", "2024-06-30", false},  // set back a year
    };
    // The whole date decides, not its parts: 2024-01-31 to 2024-02-01 pays although 1 is less than
    // 31, and 2024-03-02 to 2024-02-20 does not although 20 is greater than 2.
    for (const Case& c : cases)
        EXPECT_EQ(DailyGift::IsNextDay(D(c.lastGift), D(c.today)), c.pays) << c.lastGift << " -> " << c.today;
}

TEST(DailyGiftDateTest, ParsesOnlyRealDaysInTheIsoForm) {
    EXPECT_EQ(D("2024-02-29"), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(D("2000-02-29").ToString(), "2000-02-29");
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. The
    // other texts break the month or day range, the fixed widths, the separators or the digits.
    for (const char* bad : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "0000-01-01",
                            "24-01-01", "2024-1-01", "2024/01/01", "2024-01-01x", " 2024-01-01", "+024-01-01",
                            "2024-0a-01", ""})
        EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;
}

class DailyGiftTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCoreState();
        engine::ProcessState::ResetAll();
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        ResetCoreState();
    }
    static void SetToday(const char* date) { LocalClock::SetTodayOverride(D(date)); }
};

TEST_F(DailyGiftTest, ANewPlayerIsPaidFromTheNextDayOnceADay) {
    SetToday("2024-05-10");
    DailyGift gift;
    gift.Load();
    EXPECT_FALSE(gift.CheckIsNextDay());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrentDay), 10) << "the first day is stored";

    // A later launch on the next day.
    SetToday("2024-05-11");
    DailyGift later;
    // This object was never told to load, so the check must find the stored 10 May by itself.
    // Paying moves the stored date to 11 May, which is why the second call returns false.
    EXPECT_TRUE(later.CheckIsNextDay());
    EXPECT_FALSE(later.CheckIsNextDay());
    EXPECT_EQ(later.lastGift(), (CalendarDate{2024, 5, 11}));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrentYear), 2024);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrentMonth), 5);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrentDay), 11);

    // Staying in the game past midnight pays on the new day.
    SetToday("2024-05-12");
    EXPECT_TRUE(later.CheckIsNextDay());
}

TEST_F(DailyGiftTest, AClockSetBackPaysNothingAndKeepsTheStoredDate) {
    Prefs::SetInt(PrefKeys::kCurrentYear, 2024);
    Prefs::SetInt(PrefKeys::kCurrentMonth, 6);
    Prefs::SetInt(PrefKeys::kCurrentDay, 2);
    SetToday("2024-05-20");
    DailyGift gift;
    EXPECT_FALSE(gift.CheckIsNextDay());
    // If the date moved back to 20 May, setting the clock back and forward again would pay
    // repeatedly. As 2 June stays, the next payment comes on 3 June.
    EXPECT_EQ(gift.lastGift(), (CalendarDate{2024, 6, 2}));
    SetToday("2024-06-03");
    EXPECT_TRUE(gift.CheckIsNextDay());
}

TEST_F(DailyGiftTest, ADamagedStoredDateCountsFromToday) {
    Prefs::SetInt(PrefKeys::kCurrentYear, 2024);
    Prefs::SetInt(PrefKeys::kCurrentMonth, 13);
    Prefs::SetInt(PrefKeys::kCurrentDay, 2);
    SetToday("2024-05-20");
    DailyGift gift;
    EXPECT_FALSE(gift.CheckIsNextDay());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrentMonth), 5);
    // Only a day stored (the year and month lost) is as damaged.
    Prefs::DeleteKey(PrefKeys::kCurrentYear);
    Prefs::DeleteKey(PrefKeys::kCurrentMonth);
    // The stored day is still 20 from the step above, so comparing day numbers alone would pay on
    // the 21st.
    SetToday("2024-05-21");
    DailyGift partial;
    EXPECT_FALSE(partial.CheckIsNextDay());
    EXPECT_EQ(partial.lastGift(), (CalendarDate{2024, 5, 21}));
}

}  // namespace
