#pragma once
#include <string_view>

#include "core/LocalClock.h"

namespace core {

// The coin gift for the first visit of each new day. Holds the date of the last gift (also stored
// under CurrentYear / CurrentMonth / CurrentDay); the root object checks it every frame.
class DailyGift {
  public:
    static constexpr int kCoins = 1000;
    static constexpr std::string_view kMessage = "Congratulations on getting 1000 gold coins!";
    static constexpr float kMessageSeconds = 1.5f;

    // Whether `today` is a later day than `lastGift`. The dates are compared whole, so a clock set
    // back (a stored date later than today) never pays, whatever its month and day.
    static bool IsNextDay(CalendarDate lastGift, CalendarDate today);

    // Reads the date of the last gift. A new player has none: today is stored, so the first day pays
    // nothing and the next one does. An incomplete or impossible stored date is logged and replaced
    // the same way.
    void Load();
    // When a new day has come: stores it as the last gift's date and answers true; the caller then
    // credits kCoins, flushes the stored settings (date and coins together) and shows kMessage.
    // Loads first when Load has not run.
    bool CheckIsNextDay();
    CalendarDate lastGift() const { return lastGift_; }

  private:
    void Store(CalendarDate date);

    CalendarDate lastGift_;
    bool loaded_ = false;
};

}  // namespace core
