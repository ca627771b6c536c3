#include "progress/StatsScreen.h"

#include <string>

#include "core/GameServices.h"
#include "core/LocalClock.h"
#include "engine/ui/Text.h"

namespace progress {

namespace {
// 12345 -> "12,345".
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}
std::string Days(int n) {
    return std::to_string(n) + (n == 1 ? " day" : " days");
}
}  // namespace

void StatsScreen::Start() {
    Refresh();
}

core::StatsSnapshot StatsScreen::Snapshot(core::GameServices* services) {
    core::StatsSnapshot s = core::Statistics::ReadCounters();
    if (!services) return s;
    const core::CalendarDate today = core::LocalClock::Today();
    s.currentStreak = services->Daily().Streak(today);
    s.bestStreak = services->Daily().BestStreak();
    const core::CoinTotals totals = core::Statistics::CoinTotalsOf(services->Play());
    s.coinsEarned = totals.earned;
    s.coinsSpent = totals.spent;
    return s;
}

std::string StatsScreen::Value(const core::StatsSnapshot& s, Row row) {
    switch (row) {
        case Row::LevelsSolved:
            return Grouped(s.levelsSolved);
        case Row::DailySolved:
            return Grouped(s.dailySolved);
        case Row::WordsFound:
            return Grouped(s.wordsFound);
        case Row::BonusWords:
            return Grouped(s.bonusWords);
        case Row::HintsUsed:
            return Grouped(s.hintsUsed);
        case Row::CoinsEarned:
            return Grouped(s.coinsEarned);
        case Row::CoinsSpent:
            return Grouped(s.coinsSpent);
        case Row::CurrentStreak:
            return Days(s.currentStreak);
        case Row::BestStreak:
            return Days(s.bestStreak);
        case Row::TimePlayed:
            return core::Statistics::FormatPlayTime(s.secondsPlayed);
    }
    return {};
}

void StatsScreen::Refresh() {
    const core::StatsSnapshot s = Snapshot(services);
    for (const RowText& r : rows)
        if (engine::Text* t = r.value.Get()) t->text = Value(s, r.row);
}

}  // namespace progress
