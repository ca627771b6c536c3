/*
 * Supplies today's date and converts dates to and from text. Today returns the process-wide
 * override when one is set and otherwise asks the system clock on each call. Parse runs its
 * numbers through IsValid, so a date it returns is a real day.
 */
#include "core/LocalClock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/ProcessState.h"

namespace core {
namespace {
std::optional<CalendarDate> todayOverride;

void ResetOverride() {
    todayOverride.reset();
}
// Initialised for its side effect: it hands ResetOverride to ProcessState.
const bool kOverrideReset = engine::ProcessState::Register(&ResetOverride);

bool ReadDigits(std::string_view text, int* out) {
    // Digits are checked first because from_chars would accept a minus sign and stop without an
    // error at a trailing letter.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), *out).ec == std::errc{};
}
}  // namespace

bool CalendarDate::IsValid(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February 2024 allows 28 + 1 = 29 days; 1900 is not a leap year, so its February keeps 28.
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate d;
    if (!ReadDigits(text.substr(0, 4), &d.year) || !ReadDigits(text.substr(5, 2), &d.month) ||
        !ReadDigits(text.substr(8, 2), &d.day) || !d.IsValid())
        return std::nullopt;
    return d;
}

std::string CalendarDate::ToString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

CalendarDate LocalClock::Today() {
    if (todayOverride) return *todayOverride;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LocalClock::SetTodayOverride(std::optional<CalendarDate> date) {
    todayOverride = date;
}

}  // namespace core
