#pragma once
// The committed JSON texts: compact, one sub-chapter or level per line, so that the files diff well.

#include <string>
#include <vector>

#include "tools/levelgen/LevelChecks.h"

namespace levelgen {

std::string CatalogueJsonText(const Catalogue& cat);
std::string ExtraJsonText(const std::vector<std::string>& words);

}  // namespace levelgen
