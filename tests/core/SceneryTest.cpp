/*
 * Checks how a chapter gets its scenery: its place names are matched against the landscapes'
 * words, and the chapter index decides when nothing matches. Both tests build chapters from plain
 * name lists and compare the resulting key, first with themed names, then with names that fit no
 * landscape.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Scenery.h"

namespace {
// Takes the list by value so that each name can be moved into its part; the other part fields are
// the same throughout.
core::Chapter Named(std::vector<std::string> names) {
    core::Chapter c;
    for (std::string& n : names) c.parts.push_back(core::SubChapter{std::move(n), 0, 10});
    return c;
}

TEST(SceneryTest, AChapterTakesTheLandscapeItsPlacesAreNamedAfter) {
    struct Case {
        int index;
        std::vector<std::string> names;
        std::string_view key;
    } cases[] = {
        {0,
         {"Alpine Foothills", "Crystal Plateau", "Lofty Crag", "Snowy Heights", "Windy Cliffs"},
         "mountains"},
        {1,
         {"Chestnut Village", "Lantern Cottage", "Little Lane", "Market Crossing", "Cobbled Bell Tower"},
         "village"},
        {2,
         {"Mango Rainforest", "Tropical Atoll", "Palm Bay", "Sun Islands", "Coconut Shallows"},
         "tropical"},
        // Two-word places, and a word that only ends another ("Overpass" is no "Pass").
        {5,
         {"Frosty Ice Fields", "Polar Sledding Hill", "Icy Overpass", "Crisp Tundra", "Pale Igloo"},
         "winter"},
        // Shared place words: the landscape with the most matches.
        {7,
         {"Russet Orchard", "Apple Barn", "Hazel Farmstead", "Cider Grove", "Pumpkin Cornfield"},
         "autumn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::SceneryForChapter(c.index, Named(c.names)).key, c.key) << c.index;
}

TEST(SceneryTest, ChaptersWithoutAThemeStillChangeScenery) {
    const auto& all = core::Sceneries();
    // Stops the test here if the list is too short, since all[3] is read below.
    ASSERT_GE(all.size(), 8u);
    std::set<std::string_view> keys, sprites;
    for (const core::Scenery& s : all) {
        keys.insert(s.key);
        sprites.insert(s.sprite);
    }
    // A set drops duplicates, so equal sizes prove that no two sceneries share a key.
    EXPECT_EQ(keys.size(), all.size());
    EXPECT_EQ(sprites.size(), all.size());
    // No place matches: the index picks, so consecutive chapters differ; a negative one is the first.
    const core::Chapter unnamed = Named({"Nowhere", "Somewhere"});
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(core::SceneryForChapter(i, unnamed).key, core::SceneryForChapter(i + 1, unnamed).key) << i;
    EXPECT_EQ(core::SceneryForChapter(-3, unnamed).key, all.front().key);
    // A chapter without parts has no names to match, so index 3 picks the fourth entry.
    EXPECT_EQ(core::SceneryForChapter(3, core::Chapter{}).key, all[3].key);
}
}  // namespace
