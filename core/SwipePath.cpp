#include "core/SwipePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace core {
using engine::Vec3;

std::vector<int> SlotsAlongSegment(Vec3 from, Vec3 to, const std::vector<Vec3>& slots, float radius) {
    std::vector<std::pair<float, int>> hits;  // where the segment enters the disc (0..1), slot
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float a = dx * dx + dy * dy;
    const float r2 = radius * radius;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const float fx = from.x - slots[i].x, fy = from.y - slots[i].y;
        const float c = fx * fx + fy * fy - r2;
        if (c <= 0) {  // starts on the disc
            hits.emplace_back(0.0f, i);
            continue;
        }
        if (a <= 0) continue;
        // |from + t (to - from) - slot|^2 = r^2: the smaller root is the entry.
        const float b = 2 * (fx * dx + fy * dy);
        const float disc = b * b - 4 * a * c;
        if (disc < 0) continue;
        const float t = (-b - std::sqrt(disc)) / (2 * a);
        if (t >= 0 && t <= 1) hits.emplace_back(t, i);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<int> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace core
