#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A day of the calendar. Ordered as days follow each other (year, then month, then day).
struct CalendarDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    auto operator<=>(const CalendarDate&) const = default;

    // Whether the three numbers name a real day (leap years included); years 1..9999.
    static bool IsValid(int year, int month, int day);
    bool IsValid() const { return IsValid(year, month, day); }
    // "YYYY-MM-DD" exactly (four, two and two digits); nothing for any other text or a day that
    // does not exist.
    static std::optional<CalendarDate> Parse(std::string_view text);
    std::string ToString() const;
};

// Today's date on the device's local clock, or the date set for tests and scripted runs.
class LocalClock {
  public:
    static CalendarDate Today();
    // nullopt goes back to the real clock. Tests reset it through ProcessState.
    static void SetTodayOverride(std::optional<CalendarDate> date);
};

}  // namespace core
