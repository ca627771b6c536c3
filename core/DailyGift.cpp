/*
 * Decides whether a new calendar day has begun by comparing the local date with a last-gift date,
 * kept both in memory and in three preference entries. Load fills the memory copy, from the
 * preferences or from today; the check loads on first use. New dates go through Store, which keeps
 * both copies equal.
 */
#include "core/DailyGift.h"

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"

namespace core {

bool DailyGift::IsNextDay(CalendarDate lastGift, CalendarDate today) {
    return today > lastGift;
}

void DailyGift::Load() {
    loaded_ = true;
    const CalendarDate today = LocalClock::Today();
    const bool hasYear = Prefs::HasKey(PrefKeys::kCurrentYear), hasMonth = Prefs::HasKey(PrefKeys::kCurrentMonth),
               hasDay = Prefs::HasKey(PrefKeys::kCurrentDay);
    // One key present is enough to go on; the missing parts then read as -1.
    if (!hasYear && !hasMonth && !hasDay) {
        Store(today);
        return;
    }
    const CalendarDate stored{Prefs::GetInt(PrefKeys::kCurrentYear, -1), Prefs::GetInt(PrefKeys::kCurrentMonth, -1),
                              Prefs::GetInt(PrefKeys::kCurrentDay, -1)};
    if (stored.IsValid()) {
        lastGift_ = stored;
        return;
    }
    engine::Log::Warning(engine::Cat("DailyGift: the stored gift date (year ", stored.year, ", month ", stored.month,
                                     ", day ", stored.day, ") is not a day; counting from today (", today.ToString(),
                                     ")"));
    Store(today);
}

bool DailyGift::CheckIsNextDay() {
    if (!loaded_) Load();
    const CalendarDate today = LocalClock::Today();
    if (!IsNextDay(lastGift_, today)) return false;
    // Stored before answering, so later calls on the same day return false and the caller gets a
    // single true to pay on.
    Store(today);
    return true;
}

void DailyGift::Store(CalendarDate date) {
    lastGift_ = date;
    Prefs::SetInt(PrefKeys::kCurrentYear, date.year);
    Prefs::SetInt(PrefKeys::kCurrentMonth, date.month);
    Prefs::SetInt(PrefKeys::kCurrentDay, date.day);
}

}  // namespace core
