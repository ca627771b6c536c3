/*
 * Makes up a distinct name for each sub-chapter by pairing an adjective with a place, such as
 * "Mossy Grove". A chapter has one theme to draw from, and the themes are dealt out in shuffled
 * rounds. Full names are remembered for the whole run, single words only for the chapter, and the
 * limits loosen step by step when a fresh name is hard to find. All chance comes from the caller's
 * Rng, so the same generator state and arguments give the same list, and editing a word list can
 * change many names.
 */
#include "tools/levelgen/SubChapterNames.h"

#include <array>
#include <set>
#include <string_view>

namespace levelgen {

namespace {

// Any adjective may be joined to any place of the same theme, so a new word has to read well with
// the whole opposite list. The views point at string literals, which live as long as the program.
struct Theme {
    std::vector<std::string_view> adjectives;
    std::vector<std::string_view> places;
};

// Built once, on the first call, then shared by reference. Words may recur across themes: "Misty"
// and "Grove" are in both the second and the last, so "Misty Grove" can come from either.
const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        {{"Coral", "Sunny", "Pearl", "Azure", "Breezy", "Turquoise", "Golden", "Sandy", "Seashell",
          "Driftwood", "Gull", "Lazy"},
         {"Bay", "Cove", "Lagoon", "Shore", "Harbor", "Reef", "Beach", "Lighthouse", "Pier", "Inlet",
          "Tide Pools", "Boardwalk"}},
        {{"Mossy", "Whispering", "Emerald", "Hidden", "Cedar", "Fern", "Shady", "Ancient", "Quiet", "Misty",
          "Acorn", "Evergreen"},
         {"Grove", "Woods", "Glade", "Thicket", "Hollow", "Pines", "Clearing", "Forest", "Canopy", "Trail",
          "Timberland", "Glen"}},
        {{"Sunrise", "Clover", "Buttercup", "Dewy", "Rolling", "Gentle", "Daisy", "Honey", "Lavender",
          "Poppy", "Summer", "Green"},
         {"Meadow", "Fields", "Prairie", "Pasture", "Hillside", "Downs", "Heath", "Vale", "Valley", "Hills",
          "Farm", "Haystacks"}},
        {{"Snowy", "Granite", "Eagle", "Lofty", "Silver", "Windy", "Rocky", "Alpine", "Cloudy", "Crystal",
          "Bold", "Stony"},
         {"Peak", "Ridge", "Summit", "Pass", "Highlands", "Crag", "Plateau", "Foothills", "Bluff", "Heights",
          "Lookout", "Cliffs"}},
        {{"Rushing", "Silver", "Willow", "Pebble", "Sparkling", "Babbling", "Cool", "Blue", "Otter", "Heron",
          "Glassy", "Lily"},
         {"Falls", "Brook", "Creek", "Springs", "Delta", "Riverbank", "Cascade", "Lake", "Pond", "Rapids",
          "Waterfall", "Stream"}},
        {{"Rose", "Blooming", "Tulip", "Secret", "Sunlit", "Maple", "Peony", "Orchid", "Butterfly", "Jasmine",
          "Ivy", "Marigold"},
         {"Garden", "Terrace", "Greenhouse", "Courtyard", "Arbor", "Hedge Maze", "Fountain", "Orchard",
          "Vineyard", "Flower Beds", "Gazebo", "Conservatory"}},
        {{"Starlit", "Moonlit", "Twilight", "Rainbow", "Aurora", "Cosmic", "Dreamy", "Velvet", "Shimmering",
          "Violet", "Comet", "Bright"},
         {"Sky", "Horizon", "Clouds", "Skyline", "Stardust", "Nebula", "Moonrise", "Sunset", "Galaxy",
          "Starfield", "Heavens", "Orbit"}},
        {{"Frosty", "Icy", "Polar", "Glittering", "Winter", "Snowflake", "Pale", "Northern", "Crisp",
          "Frozen", "Glacial", "White"},
         {"Glacier", "Tundra", "Ice Fields", "Snowdrift", "Fjord", "Iceberg", "Lodge", "Slopes",
          "Sledding Hill", "Igloo", "Frost Lake", "Pines"}},
        {{"Amber", "Saffron", "Copper", "Cinnamon", "Dusty", "Sunbaked", "Painted", "Ochre", "Warm",
          "Scarlet", "Sienna", "Golden"},
         {"Oasis", "Mesa", "Dunes", "Sands", "Canyon", "Caravan", "Mirage", "Arches", "Badlands", "Buttes",
          "Sand Sea", "Palms"}},
        {{"Cozy", "Merry", "Old", "Lantern", "Cobbled", "Sleepy", "Market", "Friendly", "Little", "Ivory",
          "Chestnut", "Lucky"},
         {"Village", "Square", "Lane", "Cottage", "Mill", "Bridge", "Bakery", "Bell Tower", "Town",
          "Crossing", "Fairground", "Windmill"}},
        {{"Tropical", "Jade", "Lush", "Coconut", "Mango", "Sapphire", "Turtle", "Parrot", "Sun", "Hibiscus",
          "Tranquil", "Palm"},
         {"Isle", "Atoll", "Islands", "Keys", "Bungalows", "Jungle", "Rainforest", "Waters", "Shallows",
          "Bay", "Sandbar", "Lagoon"}},
        {{"Autumn", "Russet", "Harvest", "Crimson", "Pumpkin", "Apple", "Hazel", "Bronze", "Rustic", "Cider",
          "Misty", "Walnut"},
         {"Orchard", "Valley", "Woodland", "Hollow", "Barn", "Farmstead", "Trail", "Ridge", "Grove", "Fields",
          "Cornfield", "Creek"}},
    };
    return themes;
}

}  // namespace

// Returns the names in play order, or an empty list when count is 0 or less. perChapter must be
// above 0 because it is a divisor. The generator is advanced by a varying number of draws, so
// whatever the caller draws next depends on this call.
std::vector<std::string> MakeSubChapterNames(int count, int perChapter, Rng& rng) {
    const auto& themes = Themes();
    std::vector<std::string> names;
    std::set<std::string> used;
    // Theme indexes for the current round, one per chapter; kept between chapters and rebuilt when
    // a round is used up.
    std::vector<int> order;
    std::set<std::string_view> placesInChapter;
    std::set<std::string_view> adjectivesInChapter;
    int theme = 0;
    for (int k = 0; k < count; ++k) {
        const int chapter = k / perChapter;
        if (k % perChapter == 0) {
            // One theme per chapter; the themes come round in a fresh order, never twice in a row.
            const std::size_t slot = static_cast<std::size_t>(chapter) % themes.size();
            if (slot == 0) {
                // Must be read before order is cleared. In the first round it is -1, which matches
                // no theme.
                const int last = order.empty() ? -1 : order.back();
                order.clear();
                for (int t = 0; t < static_cast<int>(themes.size()); ++t) order.push_back(t);
                // Within a round each theme stands once, so a repeat could only occur where two
                // rounds meet; shuffling again rules that out. From the second round on, this
                // needs at least two themes to end.
                do {
                    rng.Shuffle(order);
                } while (order.front() == last);
            }
            theme = order[slot];
            placesInChapter.clear();
            adjectivesInChapter.clear();
        }
        std::string name;
        // The limits loosen in steps. Attempts 0-99 stay in the theme and refuse a place or
        // adjective already used in this chapter; 100-199 allow such words again; 200-399 take a
        // random theme each time. A full name is never reused in any step.
        for (int attempt = 0; attempt < 400 && name.empty(); ++attempt) {
            // Late in the game, borrow from any theme once this one has run dry.
            const Theme& t = attempt < 200 ? themes[theme] : themes[rng.Below(themes.size())];
            const std::string_view place = t.places[rng.Below(t.places.size())];
            // A refused place skips the adjective draw, so moving this test would shift the later
            // draws and change the names that follow.
            if (attempt < 100 && placesInChapter.count(place) != 0) continue;
            const std::string_view adjective = t.adjectives[rng.Below(t.adjectives.size())];
            if (attempt < 100 && adjectivesInChapter.count(adjective) != 0) continue;
            std::string candidate = std::string(adjective) + " " + std::string(place);
            // The first test stops a doubled word, should a theme ever list the same one on both
            // sides. The second covers names from earlier chapters too, since themes come back and
            // share words.
            if (adjective == place || used.count(candidate) != 0) continue;
            name = std::move(candidate);
            // Recorded only on acceptance, so a refused candidate does not use up its words.
            placesInChapter.insert(place);
            adjectivesInChapter.insert(adjective);
        }
        // Last resort after 400 failed attempts. The numbers count from 1 and keep the name
        // unique: with 5 per chapter, k = 11 gives "Chapter 3 Part 2".
        if (name.empty())
            name = "Chapter " + std::to_string(chapter + 1) + " Part " + std::to_string(k % perChapter + 1);
        // The set takes its copy first, because the next line moves the string away.
        used.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace levelgen
