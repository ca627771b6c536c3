/*
 * Checks the easing curves through engine::Evaluate in three ways: the exact end values of every
 * curve, the symmetry between the In, Out and InOut forms, and a few values known from the
 * formulas. The symmetry test relies on the three tables below being in the same order.
 */
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {
// The three tables are parallel: index k must name the same curve family in each, or the symmetry
// test compares unrelated curves. Linear has no variants and is left out.
constexpr Ease kIn[] = {Ease::InQuad, Ease::InCubic, Ease::InQuart,   Ease::InSine,
                        Ease::InExpo, Ease::InBack,  Ease::InElastic, Ease::InBounce};
constexpr Ease kOut[] = {Ease::OutQuad, Ease::OutCubic, Ease::OutQuart,   Ease::OutSine,
                         Ease::OutExpo, Ease::OutBack,  Ease::OutElastic, Ease::OutBounce};
constexpr Ease kInOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutSine,
                           Ease::InOutExpo, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
}  // namespace

// The ends are exact, and the curve itself approaches them (a wrong constant would jump at the end).
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if its value lies below kEaseCount.
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::EaseName(e));
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        // Times outside 0 to 1 are held at the nearer end.
        EXPECT_EQ(Evaluate(e, -3), 0.0f);
        EXPECT_EQ(Evaluate(e, 7), 1.0f);
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.0f, 0.01f);
    }
}

// Out is In played backwards, and InOut is point-symmetric about the middle.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    for (size_t k = 0; k < std::size(kIn); ++k) {
        SCOPED_TRACE(engine::EaseName(kOut[k]));
        for (float t = 0.05f; t < 1; t += 0.05f) {
            // For the quadratic pair at t = 0.25: InQuad(0.75) is 0.5625, so OutQuad(0.25) must be
            // 0.4375.
            EXPECT_NEAR(Evaluate(kOut[k], t), 1 - Evaluate(kIn[k], 1 - t), 1e-4f) << "t=" << t;
            EXPECT_NEAR(Evaluate(kInOut[k], 1 - t), 1 - Evaluate(kInOut[k], t), 1e-4f) << "t=" << t;
        }
        EXPECT_NEAR(Evaluate(kInOut[k], 0.5f), 0.5f, 1e-4f);
    }
}

TEST(EaseTest, KnownValues) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.70711f, 1e-4f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-4f);  // the first bounce touches the end
    float peak = 0;
    for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
    EXPECT_NEAR(peak, 1.1f, 0.01f);  // the usual 10 % overshoot
}
