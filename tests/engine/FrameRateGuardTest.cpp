#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/platform/FrameRateGuard.h"

namespace engine {
namespace {

// Frame times in milliseconds, and whether they count as slow against a 40 ms limit.
struct Case {
    const char* what;
    std::initializer_list<float> ms;
    bool slow;
};

TEST(SlowFramesTest, JudgesTheMedianOfTheLastFrames) {
    const Case cases[] = {
        {"too few frames to judge", {90, 90}, false},
        {"a phone at 60 frames a second", {17, 16, 17, 17, 16, 17}, false},
        {"a phone held at 30 frames a second", {33, 34, 33, 33, 34}, false},
        {"one long frame (a scene load)", {17, 17, 700, 17, 17}, false},
        {"one long frame in every three", {17, 120, 17, 17, 90, 17}, false},
        {"a renderer that cannot keep up", {50, 67, 50}, true},
        {"slow frames pushed out by fast ones", {50, 50, 50, 17, 17}, false},
        {"fast frames pushed out by slow ones", {17, 17, 17, 50, 50, 50}, true},
    };
    for (const Case& c : cases) {
        SlowFrames frames;
        for (float ms : c.ms) frames.Add(ms / 1000);
        EXPECT_EQ(frames.Slow(0.040f), c.slow) << c.what;
    }
}

TEST(SlowFramesTest, ClearStartsAFreshWindow) {
    SlowFrames frames;
    for (int i = 0; i < 3; ++i) frames.Add(0.05f);
    ASSERT_TRUE(frames.Slow(0.040f));
    frames.Clear();
    for (int i = 0; i < 2; ++i) frames.Add(0.05f);
    EXPECT_FALSE(frames.Slow(0.040f)) << "two frames after a change are not enough to judge again";
    frames.Add(0.05f);
    EXPECT_TRUE(frames.Slow(0.040f));
}

}  // namespace
}  // namespace engine
