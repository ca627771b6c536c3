#pragma once
// `levelgen --stats`: per chapter and in total, what the catalogue asks of the player and the board,
// and how everyday its answers are by the word frequency list.

#include <ostream>

#include "tools/levelgen/LevelChecks.h"

namespace levelgen {

void PrintStats(const Catalogue& cat, const WordRanks& ranks, std::ostream& out, BoardSize board = kNominalBoard);

// The daily pool's figures: the same columns for the whole pool, the letter counts, and how its
// letter sets stand to each other and to the chapters'.
void PrintDailyStats(const Catalogue& pool, const Catalogue& chapters, const WordRanks& ranks, std::ostream& out,
                     BoardSize board = kNominalBoard);

}  // namespace levelgen
