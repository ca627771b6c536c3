#include "core/Statistics.h"

#include <algorithm>
#include <cstdio>

#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"

namespace core {

namespace {
void Increment(std::string_view key) {
    Prefs::SetInt(key, std::max(0, Prefs::GetInt(key, 0)) + 1);
}
int Counter(std::string_view key) {
    return std::max(0, Prefs::GetInt(key, 0));
}
}  // namespace

void Statistics::CountLevelSolved() {
    Increment(PrefKeys::kStatsLevelsSolved);
}
void Statistics::CountWordFound() {
    Increment(PrefKeys::kStatsWordsFound);
}
void Statistics::CountHintUsed() {
    Increment(PrefKeys::kStatsHintsUsed);
}

void Statistics::AddSecondsPlayed(int64_t seconds) {
    if (seconds <= 0) return;
    // Stored as a double's text: an int would run out after 68 years, and a float loses seconds.
    const double total = std::max(0.0, Prefs::GetDouble(PrefKeys::kStatsSecondsPlayed, 0.0));
    Prefs::SetDouble(PrefKeys::kStatsSecondsPlayed, total + static_cast<double>(seconds));
}

StatsSnapshot Statistics::ReadCounters() {
    StatsSnapshot s;
    s.levelsSolved = Counter(PrefKeys::kStatsLevelsSolved);
    s.dailySolved = Counter(PrefKeys::kStatsDailySolved);
    s.wordsFound = Counter(PrefKeys::kStatsWordsFound);
    s.bonusWords = Counter(PrefKeys::kTotalExtraAdded);
    s.hintsUsed = Counter(PrefKeys::kStatsHintsUsed);
    s.secondsPlayed =
        static_cast<int64_t>(std::max(0.0, Prefs::GetDouble(PrefKeys::kStatsSecondsPlayed, 0.0)));
    return s;
}

CoinTotals Statistics::CoinTotalsOf(PlayState& play) {
    const CurrencyTotals coins = play.Totals()[Currency::Coins];
    return {coins.earned, coins.spent};
}

std::string Statistics::FormatPlayTime(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char buffer[48];
    if (seconds < 60) {
        std::snprintf(buffer, sizeof buffer, "%lld s", static_cast<long long>(seconds));
    } else if (seconds < 3600) {
        std::snprintf(buffer, sizeof buffer, "%lld min", static_cast<long long>(seconds / 60));
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld h %02lld min", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60));
    }
    return buffer;
}

}  // namespace core
