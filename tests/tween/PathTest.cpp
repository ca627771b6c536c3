/*
 * Checks the curve geometry that movement along a path is built on. CatmullRom turns control
 * points into a sampled line, Path measures that curve so positions can be asked for by distance
 * or by fraction, and the arc helpers build a three-point path with a sideways bow. Much of the
 * checking concerns input with no direction or length, such as empty, single or repeated points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tween/Path.h"

using engine::Vec2;
using engine::Vec3;
using tween::CatmullRom;
using tween::Path;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(CatmullRomTest, PassesThroughEveryPointWithTheRequestedSampling) {
    const std::vector<Vec3> points{{0, 0}, {1, 2}, {3, -1}, {4, 4}};
    const auto line = CatmullRom(points, 8);
    // Four points make three segments of 8 samples, plus the final point: 25 in all. The assert
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(line.size(), 3u * 8 + 1);
    // Control point i sits at sample i * 8, here 0, 8, 16 and 24.
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(line[i * 8], points[i]);
    for (const Vec3& p : line) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(CatmullRomTest, DegenerateInputs) {
    EXPECT_TRUE(CatmullRom(std::vector<Vec3>{}, 8).empty());
    const auto one = CatmullRom(std::vector<Vec3>{{2, 3}}, 8);
    ASSERT_EQ(one.size(), 1u);
    ExpectNear(one[0], {2, 3});
    // Repeats (a finger resting on a letter) are merged, not turned into zero-length segments.
    const auto repeated = CatmullRom(std::vector<Vec3>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}}, 4);
    // Merging leaves two distinct points, so one segment of 4 samples plus the end point gives 5,
    // evenly spaced at x = 0, 0.25, 0.5, 0.75 and 1.
    ASSERT_EQ(repeated.size(), 5u);
    for (size_t i = 0; i < repeated.size(); ++i) ExpectNear(repeated[i], {0.25f * static_cast<float>(i), 0});
    EXPECT_EQ(CatmullRom(std::vector<Vec2>{{0, 0}, {1, 1}}, 0).size(), 2u);  // at least one sample
}

TEST(PathTest, ArcLengthTableGivesDistancesAlongTheCurve) {
    // Collinear points with very unequal gaps: distance along the path is plain x.
    const Path path({{0, 0}, {1, 0}, {6, 0}});
    EXPECT_NEAR(path.length(), 6.0f, 1e-3f);
    // Stepping evenly through the curve parameter would fail here, as the second segment is five
    // times as long as the first.
    for (float d = 0; d <= 6; d += 0.25f) EXPECT_NEAR(path.PointAtDistance(d).x, d, 2e-3f) << d;
    // Distances before the start or past the end are held at the end points.
    ExpectNear(path.PointAtDistance(-1), {0, 0});
    ExpectNear(path.PointAtDistance(100), {6, 0});
}

TEST(PathTest, OnePointAndRepeatedPoints) {
    const Path none({});
    EXPECT_EQ(none.length(), 0.0f);
    ExpectNear(none.PointAt(0.5f), {0, 0});
    const Path one({{3, 4, 1}});
    EXPECT_EQ(one.length(), 0.0f);
    ExpectNear(one.PointAt(0.7f), {3, 4, 1});
    const Path same({{3, 4}, {3, 4}, {3, 4}});
    // Three equal points collapse into one, so the path has no length and each fraction gives that
    // point.
    EXPECT_EQ(same.pointCount(), 1u);
    ExpectNear(same.PointAt(1), {3, 4});
    const Path plain({{0, 0}, {2, 1}, {4, 0}});
    const Path repeated({{0, 0}, {0, 0}, {2, 1}, {2, 1}, {4, 0}});
    EXPECT_FLOAT_EQ(plain.length(), repeated.length());
    for (float f = 0; f <= 1; f += 0.1f) ExpectNear(plain.PointAt(f), repeated.PointAt(f));
}

TEST(ArcTest, ControlPointBowsSideways) {
    // Travelling along +x, a positive bow goes to the left (+y), a negative one to the right.
    ExpectNear(tween::ArcControlPoint({0, 0}, {2, 0}, 0.4f), {1, 0.4f});
    ExpectNear(tween::ArcControlPoint({0, 0}, {2, 0}, -0.3f), {1, -0.3f});
    // Travelling along +y, left is -x, so the midpoint (0, 1) moves to (-0.5, 1).
    ExpectNear(tween::ArcControlPoint({0, 0}, {0, 2}, 0.5f), {-0.5f, 1});
    // Equal ends give no direction to bow towards, so the shared point itself comes back.
    ExpectNear(tween::ArcControlPoint({1, 1}, {1, 1}, 0.5f), {1, 1});
    const auto arc = tween::ArcPath({0, 0}, {2, 0}, 0.4f);
    ASSERT_EQ(arc.size(), 3u);
    ExpectNear(arc[1], {1, 0.4f});
}
