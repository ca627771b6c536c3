#pragma once
// `levelgen --stats`: per chapter and in total, what the catalogue asks of the player and the board.

#include <ostream>

#include "tools/levelgen/LevelChecks.h"

namespace levelgen {

void PrintStats(const Catalogue& cat, std::ostream& out, BoardSize board = kNominalBoard);

}  // namespace levelgen
