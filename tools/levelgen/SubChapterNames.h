#pragma once
// Display names of the sub-chapters ("Sunrise Meadow", "Coral Bay"): each chapter (five sub-chapters)
// takes one landscape theme, each name an adjective and a place of that theme. Names never repeat.

#include <string>
#include <vector>

#include "tools/levelgen/Rng.h"

namespace levelgen {

std::vector<std::string> MakeSubChapterNames(int count, int perChapter, Rng& rng);

}  // namespace levelgen
