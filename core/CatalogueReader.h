#pragma once
#include <string>
#include <string_view>

#include "core/LevelData.h"

namespace core {

// Streams the "levels" JSON straight into a LevelData, without building a value tree first: the
// catalogue is megabytes and read at every start. Same rules and messages as engine::Json for
// records: members by name, a missing or null member keeps its default, unknown members are
// skipped, a value of the wrong type or out of range fails naming the member ("member
// 'levels[3].id': expected an integer, got string"). A member given twice takes its last value,
// whatever the type of the earlier one. On failure `out` may be partly filled.
bool ReadLevelData(std::string_view json, LevelData& out, std::string* error = nullptr);

}  // namespace core
