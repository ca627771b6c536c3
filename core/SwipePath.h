#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace core {

// The slots whose discs (all of radius `radius`) the straight segment from `from` to `to` touches,
// in the order the segment reaches them; a zero-length segment tests its point. A finger moves in
// samples, so everything between two samples counts, not only where they land. Compared in x and y.
std::vector<int> SlotsAlongSegment(engine::Vec3 from, engine::Vec3 to, const std::vector<engine::Vec3>& slots,
                                   float radius);

}  // namespace core
