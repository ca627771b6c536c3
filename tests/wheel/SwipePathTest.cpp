/*
 * Checks how a finger's move between two samples becomes a list of wheel slots, as a table of
 * segments against discs. A press is a segment whose ends are equal. Many rows come in pairs just
 * inside and just outside a rim, such as 0.95 and 1.05.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/SwipePath.h"

using engine::Vec3;

// Discs of radius 1; a segment selects every disc it touches, in the order it reaches them.
TEST(SwipePathTest, SegmentSelectsEveryDiscItCrossesInOrder) {
    struct Case {
        const char* name;
        std::vector<Vec3> slots;
        Vec3 from, to;
        // Ordered by entry, not by index: with centres at 1.5 and 0 and a move from x = -2, slot 1
        // is entered at -1 and slot 0 at 0.5, giving {1, 0}.
        std::vector<int> expected;
    };
    // Centres 3 apart leave a gap from 1 to 2, so x = 1.9 is on no disc.
    const std::vector<Vec3> row = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}};
    const Case cases[] = {
        {"press near the rim", row, {0.95f, 0, 0}, {0.95f, 0, 0}, {0}},
        {"press just off the disc", row, {1.05f, 0, 0}, {1.05f, 0, 0}, {}},
        {"press off-centre diagonally", row, {0.6f, -0.7f, 0}, {0.6f, -0.7f, 0}, {0}},
        {"one fast move over the whole row", row, {-2, 0, 0}, {8, 0, 0}, {0, 1, 2}},
        {"the same backwards", row, {8, 0, 0}, {-2, 0, 0}, {2, 1, 0}},
        {"leaving a disc counts it first", row, {3.5f, 0, 0}, {7, 0, 0}, {1, 2}},
        {"skimming the rims", row, {-2, 0.9f, 0}, {8, 0.9f, 0}, {0, 1, 2}},
        {"passing just outside", row, {-2, 1.1f, 0}, {8, 1.1f, 0}, {}},
        {"ends on a disc off its centre", row, {-3, 0.5f, 0}, {0.2f, 0.5f, 0}, {0}},
        {"stops short of the next disc", row, {0, 0, 0}, {1.9f, 0, 0}, {0}},
        {"grazes the neighbour between two letters", {{0, 0, 0}, {3, 0.9f, 0}, {6, 0, 0}}, {0, 0, 0}, {6, 0, 0}, {0, 1, 2}},
        {"clears the neighbour between two letters", {{0, 0, 0}, {3, 1.1f, 0}, {6, 0, 0}}, {0, 0, 0}, {6, 0, 0}, {0, 2}},
        {"overlapping discs by where they are entered", {{1.5f, 0, 0}, {0, 0, 0}}, {-2, 0, 0}, {3, 0, 0}, {1, 0}},
        {"depth is ignored", {{0, 0, 5}}, {-2, 0, 0}, {2, 0, 0}, {0}},
        {"no slots", {}, {0, 0, 0}, {1, 1, 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(core::SlotsAlongSegment(c.from, c.to, c.slots, 1.0f), c.expected) << c.name;
}
