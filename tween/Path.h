#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace tween {

// Samples a Catmull-Rom curve through `points`: `samplesPerSegment` points per segment starting at
// each input point, plus the last point. Consecutive repeated points are merged first; one point
// gives itself, none gives an empty list; samplesPerSegment is kept within 1..1024.
std::vector<engine::Vec3> CatmullRom(const std::vector<engine::Vec3>& points, int samplesPerSegment);
std::vector<engine::Vec2> CatmullRom(const std::vector<engine::Vec2>& points, int samplesPerSegment);

// The control point of a three-point arc: the midpoint of begin and end moved `bow` world units
// along the left-hand normal of the direction of travel (negative bows to the right). Equal ends
// give the midpoint.
engine::Vec3 ArcControlPoint(engine::Vec3 begin, engine::Vec3 end, float bow);
// {begin, ArcControlPoint(begin, end, bow), end}: the path letters and coins fly along.
std::vector<engine::Vec3> ArcPath(engine::Vec3 begin, engine::Vec3 end, float bow);

// A Catmull-Rom curve through points with an arc-length table, built once, so a position can be
// looked up by distance travelled (constant speed along the curve). The table holds the curve
// sampled finely enough that moving along the samples cannot be told from the curve. Repeated
// points are merged; a single point gives a curve of length 0 at that point; no points give
// length 0 at the origin.
class Path {
public:
    explicit Path(std::vector<engine::Vec3> points, int samplesPerSegment = 32);

    float length() const { return length_; }
    // The point `distance` along the curve, clamped to its ends.
    engine::Vec3 PointAtDistance(float distance) const {
        size_t hint = 0;
        return PointAtDistance(distance, hint);
    }
    // Same, for callers that move steadily along the curve: `hint` (start it at 0) remembers the
    // table entry found last, so the next lookup usually skips the binary search.
    engine::Vec3 PointAtDistance(float distance, size_t& hint) const;
    // The point at `fraction` (0..1, clamped) of the curve's length.
    engine::Vec3 PointAt(float fraction) const { return PointAtDistance(fraction * length_); }
    // Input points after merging repeats.
    size_t pointCount() const { return pointCount_; }

private:
    struct Entry {
        float distance;  // cumulative length along the curve
        engine::Vec3 point;
    };
    std::vector<Entry> table_;  // strictly increasing distances; one entry for a single point
    float length_ = 0;
    size_t pointCount_ = 0;
};

}  // namespace tween
