#pragma once
// Builds the level catalogue and the bonus-word list from the dictionary. Deterministic: the same
// dictionary, level count and seed give the same catalogue.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/Dictionary.h"
#include "tools/levelgen/LevelChecks.h"

namespace levelgen {

inline constexpr int kDefaultLevels = 6000;
inline constexpr std::uint64_t kDefaultSeed = 20240611;
inline constexpr int kMinLevels = 10;
inline constexpr int kMaxLevels = 20000;

struct GenOptions {
    int levels = kDefaultLevels;
    std::uint64_t seed = kDefaultSeed;
};

struct Generated {
    Catalogue catalogue;
    std::vector<std::string> extra;  // upper case, sorted
};

Generated Generate(const Dictionary& dict, const GenOptions& options);

// The daily puzzles: a pool apart from the chapters, one puzzle a day in turn. No letter set comes
// twice in the pool nor is any a chapter level's, so with at least a year's puzzles no letters
// repeat within a year. Their words are held to the chapters' plan at kDailyPlanLevel (a
// mid-game level: everyday words, boards of six to fourteen answers).
inline constexpr int kDefaultDailyDays = 400;
inline constexpr int kMinDailyDays = kDaysInYear + 1;
inline constexpr int kMaxDailyDays = kMaxDailyPool;
inline constexpr int kDailyPlanLevel = 1200;

struct DailyOptions {
    int days = kDefaultDailyDays;
    std::uint64_t seed = kDefaultSeed;
};

Catalogue GenerateDaily(const Dictionary& dict, const Catalogue& chapters, const DailyOptions& options);

// How many answers a level of this many letters aims for at this point of the game, and the fewest
// it may have.
int AnswerTarget(int letters, int levelNumber);
int MinAnswers(int letters);
int MaxAnswers(int letters);

}  // namespace levelgen
