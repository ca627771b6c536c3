#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/LocalClock.h"

namespace core {

class PlayState;

// Days since 1970-01-01 on the proleptic Gregorian calendar, and back.
int64_t DayNumber(CalendarDate date);
CalendarDate DateOfDayNumber(int64_t day);
int DaysInMonth(int year, int month);
// 0 = Monday ... 6 = Sunday.
int Weekday(CalendarDate date);
// "January" ... "December"; "Monday" ... "Sunday".
std::string_view MonthName(int month);
std::string_view WeekdayName(int weekday);

// What a daily puzzle pays: `base` on the first day of a streak, `perDay` more for each further day
// in a row, growing no more after `maxDays` days.
struct DailyReward {
    int32_t base = 100;
    int32_t perDay = 50;
    int32_t maxDays = 7;
    int32_t For(int streak) const;
    bool operator==(const DailyReward&) const = default;
};

// The daily puzzles (the "daily" resource, a pool made apart from the chapters) and the player's
// record of them: one puzzle a day, taken in turn from the pool by the day's number, so two days
// less than the pool's size apart never share a puzzle.
class DailyPuzzle {
  public:
    // The puzzle of `index` in a pool of `size`; the pool turns once every `size` days.
    static std::size_t IndexFor(CalendarDate date, std::size_t size);

    // Reads the pool on first use; false (logged, reason in `error`) when the resource is missing or
    // bad: the daily puzzle is then unavailable and nothing else changes.
    bool EnsurePool(std::string* error = nullptr);
    // For tests: a pool in place of the resource.
    void SetPool(std::vector<Level> levels);
    std::size_t PoolSize() const { return pool_.size(); }
    // The day's puzzle as the board plays it; nothing when the pool is unavailable.
    std::optional<GameLevel> LevelFor(CalendarDate date);

    // The stored record. A stored date that does not read is logged and read as none.
    std::optional<CalendarDate> LastSolved() const;
    // Days solved in a row up to `today`: the stored streak while its last day is today or
    // yesterday, else 0 (a missed day has broken it).
    int Streak(CalendarDate today) const;
    int BestStreak() const;
    bool IsSolved(CalendarDate date) const;
    // The days of that month solved, ascending.
    std::vector<int> SolvedDays(int year, int month) const;

    // The puzzle of `date` was solved: the streak grows when the day before was solved and starts
    // at 1 otherwise, the best follows, the day is marked, and the reward for the new streak is
    // credited in the same flush as the record. Nothing (0) for a day already solved or one before
    // the last solved day. Answers the coins paid.
    int32_t Solve(CalendarDate date, PlayState& play, const DailyReward& reward);

  private:
    std::vector<Level> pool_;
    bool tried_ = false;
};

}  // namespace core
