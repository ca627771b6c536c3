#include "progress/Pages.h"

#include <cmath>
#include <cstdlib>

namespace progress {

std::vector<float> Pages::Points(int screens) {
    if (screens < 1) return {};
    std::vector<float> points(static_cast<size_t>(screens), 0.0f);
    if (screens == 1) return points;
    const float step = 1.0f / float(screens - 1);
    for (int i = 0; i < screens; ++i) points[size_t(i)] = step * float(i);
    points.back() = 1.0f;  // exact, whatever the rounding of the steps
    return points;
}

int Pages::Nearest(const std::vector<float>& points, float position) {
    int best = 0;
    for (int i = 1; i < int(points.size()); ++i)
        if (std::abs(points[size_t(i)] - position) < std::abs(points[size_t(best)] - position)) best = i;
    return best;
}

int Pages::ForFastSwipe(const std::vector<float>& points, int index, int direction, float position) {
    const int n = int(points.size());
    if (n <= 1) return 0;
    if (index < 0) index = 0;
    if (index >= n) index = n - 1;
    direction = direction < 0 ? -1 : 1;
    // A fifth of a page, less a hair so that landing exactly that far away counts as having moved on.
    const float near = 0.2f * (points[1] - points[0]) - 1e-6f;
    for (int p = index; p >= 0 && p < n; p += direction) {
        const float point = points[size_t(p)];
        if (std::abs(p - index) <= 1 && std::abs(point - position) < near) return p;
        if (direction > 0 && point > position) return p;
        if (direction < 0 && point < position) return p;
    }
    return direction > 0 ? n - 1 : 0;
}

}  // namespace progress
