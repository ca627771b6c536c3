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

// How many answers a level of this many letters aims for at this point of the game, and the fewest
// it may have.
int AnswerTarget(int letters, int levelNumber);
int MinAnswers(int letters);
int MaxAnswers(int letters);

}  // namespace levelgen
