#pragma once
// `levelgen --stats`: per chapter and in total, what the catalogue asks of the player and the board,
// and how everyday its answers are by the word frequency list.

#include <ostream>

#include "tools/levelgen/LevelChecks.h"

namespace levelgen {

void PrintStats(const Catalogue& cat, const WordRanks& ranks, std::ostream& out, BoardSize board = kNominalBoard);

}  // namespace levelgen
