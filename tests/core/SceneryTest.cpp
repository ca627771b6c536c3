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

namespace {
// A strip of the art is its outer tag resized to the strip and its view box moved to it, kept inside
// the art; art whose tag cannot be read that way is refused, never half-cut.
TEST(SceneryTest, AStripIsCutByTheOuterTagOnly) {
    const std::string body = R"(<rect width="720" height="1280"/></svg>)";
    const std::string art =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280">)" + body;
    struct Case {
        const char* what;
        std::string svg;
        float aspect, focus;
        const char* tag;  // nullptr: refused
    } cases[] = {
        {"middle", art, 4, 0.5f,
         R"(<svg width="720.00" height="180.00" xmlns="http://www.w3.org/2000/svg" viewBox="0 550.00 720.00 180.00">)"},
        {"near the top stays inside", art, 4, 0.01f,
         R"(<svg width="720.00" height="180.00" xmlns="http://www.w3.org/2000/svg" viewBox="0 0.00 720.00 180.00">)"},
        {"near the foot stays inside", art, 4, 1.2f,
         R"(<svg width="720.00" height="180.00" xmlns="http://www.w3.org/2000/svg" viewBox="0 1100.00 720.00 180.00">)"},
        {"taller than the art: all of it", art, 0.1f, 0.7f,
         R"(<svg width="720.00" height="1280.00" xmlns="http://www.w3.org/2000/svg" viewBox="0 0.00 720.00 1280.00">)"},
        {"no view box", R"(<svg width="720" height="1280">)" + body, 4, 0.5f, nullptr},
        {"a moved view box", R"(<svg viewBox="10 0 720 1280">)" + body, 4, 0.5f, nullptr},
        {"not a number", R"(<svg viewBox="0 0 . 1280">)" + body, 4, 0.5f, nullptr},
        {"zero wide", R"(<svg viewBox="0 0 0 1280">)" + body, 4, 0.5f, nullptr},
        {"no tag", body, 4, 0.5f, nullptr},
        {"an unclosed tag", R"(<svg viewBox="0 0 720 1280")", 4, 0.5f, nullptr},
        {"no aspect", art, 0, 0.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> strip = core::ScenerySvgStrip(c.svg, c.aspect, c.focus);
        if (!c.tag) {
            EXPECT_FALSE(strip);
            continue;
        }
        ASSERT_TRUE(strip);
        EXPECT_EQ(*strip, c.tag + body);
    }
}
}  // namespace
