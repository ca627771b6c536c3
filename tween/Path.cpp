#include "tween/Path.h"

#include <algorithm>
#include <cmath>

namespace tween {
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kSamePoint = 1e-6f;

float Dist(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b);
}
float Dist(Vec2 a, Vec2 b) {
    return Vec2::Distance(a, b);
}

template <typename V>
std::vector<V> Merge(const std::vector<V>& points) {
    std::vector<V> out;
    out.reserve(points.size());
    for (const V& p : points)
        if (out.empty() || Dist(out.back(), p) > kSamePoint) out.push_back(p);
    return out;
}

// Point i of the control polygon, with the ends reflected so the curve leaves and enters the end
// points heading at the neighbouring point (a straight two-point path stays straight and even).
template <typename V>
V Control(const std::vector<V>& p, int i) {
    const int n = static_cast<int>(p.size());
    if (i < 0) return p[0] * 2 - p[1];
    if (i >= n) return p[n - 1] * 2 - p[n - 2];
    return p[static_cast<size_t>(i)];
}

template <typename V>
V Segment(const std::vector<V>& p, int seg, float t) {
    const V p0 = Control(p, seg - 1), p1 = Control(p, seg), p2 = Control(p, seg + 1),
            p3 = Control(p, seg + 2);
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

// A sane sampling density: at least one sample, and no runaway tables from a typo.
int Samples(int requested) {
    return std::clamp(requested, 1, 1024);
}

template <typename V>
std::vector<V> Sample(const std::vector<V>& input, int samplesPerSegment) {
    const std::vector<V> p = Merge(input);
    if (p.size() < 2) return p;
    const int s = Samples(samplesPerSegment);
    const int segments = static_cast<int>(p.size()) - 1;
    std::vector<V> out;
    out.reserve(static_cast<size_t>(segments * s + 1));
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 0; k < s; ++k)
            out.push_back(k == 0 ? p[static_cast<size_t>(seg)] : Segment(p, seg, float(k) / s));
    out.push_back(p.back());
    return out;
}
}  // namespace

std::vector<Vec3> CatmullRom(const std::vector<Vec3>& points, int samplesPerSegment) {
    return Sample(points, samplesPerSegment);
}
std::vector<Vec2> CatmullRom(const std::vector<Vec2>& points, int samplesPerSegment) {
    return Sample(points, samplesPerSegment);
}

Vec3 ArcControlPoint(Vec3 begin, Vec3 end, float bow) {
    const Vec3 mid = (begin + end) * 0.5f;
    const Vec3 d = end - begin;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < kSamePoint) return mid;
    return mid + Vec3{-d.y / len, d.x / len, 0} * bow;
}

std::vector<Vec3> ArcPath(Vec3 begin, Vec3 end, float bow) {
    return {begin, ArcControlPoint(begin, end, bow), end};
}

Path::Path(std::vector<Vec3> points, int samplesPerSegment) {
    const std::vector<Vec3> p = Merge(points);
    pointCount_ = p.size();
    if (p.empty()) return;
    table_.push_back({0, p[0]});
    if (p.size() < 2) return;
    const int s = Samples(samplesPerSegment);
    const int segments = static_cast<int>(p.size()) - 1;
    table_.reserve(static_cast<size_t>(segments * s + 1));
    for (int seg = 0; seg < segments; ++seg) {
        for (int k = 1; k <= s; ++k) {
            const Vec3 q = k == s ? p[static_cast<size_t>(seg + 1)] : Segment(p, seg, float(k) / s);
            const float step = Dist(table_.back().point, q);
            if (step <= 0) continue;  // a sample on top of the previous one adds nothing to search
            table_.push_back({table_.back().distance + step, q});
        }
    }
    length_ = table_.back().distance;
}

Vec3 Path::PointAtDistance(float distance, size_t& hint) const {
    if (table_.empty()) return {};
    if (table_.size() == 1 || !(distance > 0)) return table_.front().point;
    if (distance >= length_) return table_.back().point;
    // i: the first entry beyond `distance` (distances strictly increase, so the interval is never
    // empty). A steady mover stays in the last interval or the next one; anything else searches.
    const size_t n = table_.size();
    size_t i = hint;
    if (i > 0 && i < n && table_[i - 1].distance <= distance && distance < table_[i].distance) {
    } else if (i + 1 < n && table_[i].distance <= distance && distance < table_[i + 1].distance) {
        ++i;
    } else {
        const auto it = std::upper_bound(table_.begin(), table_.end(), distance,
                                         [](float d, const Entry& e) { return d < e.distance; });
        i = static_cast<size_t>(it - table_.begin());
    }
    hint = i;
    const Entry& a = table_[i - 1];
    const Entry& b = table_[i];
    return Vec3::Lerp(a.point, b.point, (distance - a.distance) / (b.distance - a.distance));
}

}  // namespace tween
