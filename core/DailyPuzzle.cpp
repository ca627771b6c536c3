#include "core/DailyPuzzle.h"

#include <algorithm>

#include "core/CatalogueLoader.h"
#include "core/Global.h"
#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/Log.h"

namespace core {
using engine::Cat;
using engine::Log;

// Howard Hinnant's civil-date arithmetic: exact for every date of CalendarDate's range.
int64_t DayNumber(CalendarDate date) {
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (date.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate DateOfDayNumber(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

int DaysInMonth(int year, int month) {
    for (int d = 31; d > 28; --d)
        if (CalendarDate::IsValid(year, month, d)) return d;
    return 28;
}

int Weekday(CalendarDate date) {
    // 1970-01-01 was a Thursday.
    const int64_t w = (DayNumber(date) + 3) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string_view MonthName(int month) {
    static constexpr std::string_view kNames[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : std::string_view("?");
}

std::string_view WeekdayName(int weekday) {
    static constexpr std::string_view kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
    return weekday >= 0 && weekday <= 6 ? kNames[weekday] : std::string_view("?");
}

int32_t DailyReward::For(int streak) const {
    const int days = std::clamp(streak, 1, std::max(1, maxDays));
    return base + perDay * (days - 1);
}

std::size_t DailyPuzzle::IndexFor(CalendarDate date, std::size_t size) {
    if (size == 0) return 0;
    const int64_t n = static_cast<int64_t>(size);
    const int64_t i = DayNumber(date) % n;
    return static_cast<std::size_t>(i < 0 ? i + n : i);
}

bool DailyPuzzle::EnsurePool(std::string* error) {
    if (!pool_.empty()) return true;
    static constexpr const char* kUnavailable = "the daily puzzles could not be read";
    if (tried_) {
        if (error) *error = kUnavailable;
        return false;
    }
    tried_ = true;
    std::string why;
    auto data = CatalogueLoader::LoadDailyData(&why);
    if (!data) {
        Log::Error(Cat("DailyPuzzle: ", why, "; there is no daily puzzle"));
        if (error) *error = why;
        return false;
    }
    pool_ = std::move(data->levels);
    Log::Info(Cat("DailyPuzzle: ", pool_.size(), " daily puzzles"));
    return true;
}

void DailyPuzzle::SetPool(std::vector<Level> levels) {
    pool_ = std::move(levels);
    tried_ = true;
}

std::optional<GameLevel> DailyPuzzle::LevelFor(CalendarDate date) {
    if (!EnsurePool()) return std::nullopt;
    const Level& l = pool_[IndexFor(date, pool_.size())];
    return Utils::ToGameLevel(l);
}

std::optional<CalendarDate> DailyPuzzle::LastSolved() const {
    const std::string text = Prefs::GetString(PrefKeys::kDailyLastSolved);
    if (text.empty()) return std::nullopt;
    auto date = CalendarDate::Parse(text);
    if (!date)
        Log::Warning(
            Cat("DailyPuzzle: the stored last solved day \"", text, "\" is not a date; read as none"));
    return date;
}

int DailyPuzzle::Streak(CalendarDate today) const {
    const auto last = LastSolved();
    if (!last) return 0;
    const int64_t gap = DayNumber(today) - DayNumber(*last);
    if (gap < 0 || gap > 1) return 0;
    return std::max(0, Prefs::GetInt(PrefKeys::kDailyStreak, 0));
}

int DailyPuzzle::BestStreak() const {
    return std::max(0, Prefs::GetInt(PrefKeys::kDailyBest, 0));
}

namespace {
std::vector<CalendarDate> StoredDays() {
    std::vector<CalendarDate> days;
    for (const std::string& piece :
         Utils::BuildListFromString<std::string>(Prefs::GetString(PrefKeys::kDailySolvedDays), '|')) {
        if (auto d = CalendarDate::Parse(piece))
            days.push_back(*d);
        else if (!piece.empty())
            Log::Warning(Cat("DailyPuzzle: skipping the stored day \"", piece, "\""));
    }
    return days;
}
}  // namespace

bool DailyPuzzle::IsSolved(CalendarDate date) const {
    const auto days = StoredDays();
    return std::find(days.begin(), days.end(), date) != days.end();
}

std::vector<int> DailyPuzzle::SolvedDays(int year, int month) const {
    std::vector<int> out;
    for (const CalendarDate& d : StoredDays())
        if (d.year == year && d.month == month) out.push_back(d.day);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int32_t DailyPuzzle::Solve(CalendarDate date, PlayState& play, const DailyReward& reward) {
    const auto last = LastSolved();
    if (last && *last >= date) {
        Log::Info(Cat("DailyPuzzle: ", date.ToString(), " pays nothing: ", last->ToString(),
                      " was solved already"));
        return 0;
    }
    const bool inARow = last && DayNumber(date) - DayNumber(*last) == 1;
    const int streak = inARow ? std::max(0, Prefs::GetInt(PrefKeys::kDailyStreak, 0)) + 1 : 1;
    const int32_t coins = reward.For(streak);
    std::string days = Prefs::GetString(PrefKeys::kDailySolvedDays);
    days += (days.empty() ? "" : "|") + date.ToString();
    play.CreditCoins(coins, {LedgerReason::DailyPuzzle}, [&] {
        Prefs::SetString(PrefKeys::kDailyLastSolved, date.ToString());
        Prefs::SetInt(PrefKeys::kDailyStreak, streak);
        Prefs::SetInt(PrefKeys::kDailyBest, std::max(streak, BestStreak()));
        Prefs::SetString(PrefKeys::kDailySolvedDays, days);
        Prefs::SetInt(PrefKeys::kStatsDailySolved, Prefs::GetInt(PrefKeys::kStatsDailySolved, 0) + 1);
    });
    Log::Info(Cat("DailyPuzzle: ", date.ToString(), " solved, streak ", streak, ", paid ", coins, " coins"));
    return coins;
}

}  // namespace core
