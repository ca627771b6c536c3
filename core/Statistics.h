#pragma once
#include <cstdint>
#include <string>

namespace core {

// The player's figures for the statistics screen, counted as they happen and kept in the stored
// settings (written with the flush of what they count, so a restart keeps them).
struct StatsSnapshot {
    int levelsSolved = 0;  // boards won, chapter levels and daily puzzles alike
    int dailySolved = 0;
    int wordsFound = 0;  // answers found on a board (by swipe or the last hint letter)
    int bonusWords = 0;
    int hintsUsed = 0;
    int64_t secondsPlayed = 0;
    int currentStreak = 0;
    int bestStreak = 0;
    int64_t coinsEarned = 0;
    int64_t coinsSpent = 0;
};

class PlayState;

struct CoinTotals {
    int64_t earned = 0;
    int64_t spent = 0;
};

class Statistics {
  public:
    // Each adds one to its stored counter (not flushed: it goes out with the flush of what it
    // counts).
    static void CountLevelSolved();
    static void CountWordFound();
    static void CountHintUsed();
    // Whole seconds of play added to the stored total.
    static void AddSecondsPlayed(int64_t seconds);

    // The stored counters; the streaks and coin totals are the caller's to fill.
    static StatsSnapshot ReadCounters();

    // Coins earned and spent by the player over all time, from the ledger (what an opening, a
    // repair, a restore or a script moved counts as neither).
    static CoinTotals CoinTotalsOf(PlayState& play);

    // "45 s", "12 min", "3 h 05 min".
    static std::string FormatPlayTime(int64_t seconds);
};

}  // namespace core
