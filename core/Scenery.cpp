#include "core/Scenery.h"

#include <algorithm>

namespace core {
namespace {
using engine::Color;

struct Places {
    std::string_view key;
    std::vector<std::string_view> names;  // the last words of sub-chapter names in this landscape
};

// The place words the level generator names sub-chapters with, by landscape.
const std::vector<Places>& PlaceNames() {
    static const std::vector<Places> kPlaces = {
        {"coast",
         {"Bay", "Cove", "Lagoon", "Shore", "Harbor", "Reef", "Beach", "Lighthouse", "Pier", "Inlet",
          "Tide Pools", "Boardwalk"}},
        {"forest",
         {"Grove", "Woods", "Glade", "Thicket", "Hollow", "Pines", "Clearing", "Forest", "Canopy", "Trail",
          "Timberland", "Glen"}},
        {"meadow",
         {"Meadow", "Fields", "Prairie", "Pasture", "Hillside", "Downs", "Heath", "Vale", "Valley", "Hills",
          "Farm", "Haystacks"}},
        {"mountains",
         {"Peak", "Ridge", "Summit", "Pass", "Highlands", "Crag", "Plateau", "Foothills", "Bluff", "Heights",
          "Lookout", "Cliffs"}},
        {"river",
         {"Falls", "Brook", "Creek", "Springs", "Delta", "Riverbank", "Cascade", "Lake", "Pond", "Rapids",
          "Waterfall", "Stream"}},
        {"garden",
         {"Garden", "Terrace", "Greenhouse", "Courtyard", "Arbor", "Hedge Maze", "Fountain", "Orchard",
          "Vineyard", "Flower Beds", "Gazebo", "Conservatory"}},
        {"sky",
         {"Sky", "Horizon", "Clouds", "Skyline", "Stardust", "Nebula", "Moonrise", "Sunset", "Galaxy",
          "Starfield", "Heavens", "Orbit"}},
        {"winter",
         {"Glacier", "Tundra", "Ice Fields", "Snowdrift", "Fjord", "Iceberg", "Lodge", "Slopes",
          "Sledding Hill", "Igloo", "Frost Lake", "Pines"}},
        {"desert",
         {"Oasis", "Mesa", "Dunes", "Sands", "Canyon", "Caravan", "Mirage", "Arches", "Badlands", "Buttes",
          "Sand Sea", "Palms"}},
        {"village",
         {"Village", "Square", "Lane", "Cottage", "Mill", "Bridge", "Bakery", "Bell Tower", "Town",
          "Crossing", "Fairground", "Windmill"}},
        {"tropical",
         {"Isle", "Atoll", "Islands", "Keys", "Bungalows", "Jungle", "Rainforest", "Waters", "Shallows",
          "Bay", "Sandbar", "Lagoon"}},
        {"autumn",
         {"Orchard", "Valley", "Woodland", "Hollow", "Barn", "Farmstead", "Trail", "Ridge", "Grove", "Fields",
          "Cornfield", "Creek"}},
    };
    return kPlaces;
}

bool EndsWithPlace(std::string_view name, std::string_view place) {
    if (name.size() < place.size() || name.substr(name.size() - place.size()) != place) return false;
    return name.size() == place.size() || name[name.size() - place.size() - 1] == ' ';
}
}  // namespace

const std::vector<Scenery>& Sceneries() {
    // In the order of PlaceNames(); the night sky is the game's first background.
    static const std::vector<Scenery> kSceneries = {
        {"coast", "scenery/coast.svg", Color::Hex(0x0b1f3f)},
        {"forest", "scenery/forest.svg", Color::Hex(0x08201b)},
        {"meadow", "scenery/meadow.svg", Color::Hex(0x1a1a4a)},
        {"mountains", "scenery/mountains.svg", Color::Hex(0x0c1236)},
        {"river", "scenery/river.svg", Color::Hex(0x0b1a3a)},
        {"garden", "scenery/garden.svg", Color::Hex(0x2a0f34)},
        {"sky", "game/background.svg", Color::Hex(0x140f3a)},
        {"winter", "scenery/winter.svg", Color::Hex(0x081a33)},
        {"desert", "scenery/desert.svg", Color::Hex(0x2a0f2a)},
        {"village", "scenery/village.svg", Color::Hex(0x120c30)},
        {"tropical", "scenery/tropical.svg", Color::Hex(0x0a1a3a)},
        {"autumn", "scenery/autumn.svg", Color::Hex(0x1e0f24)},
    };
    return kSceneries;
}

const Scenery& SceneryForChapter(int chapterIndex, const Chapter& chapter) {
    const std::vector<Places>& places = PlaceNames();
    const std::vector<Scenery>& all = Sceneries();
    std::vector<int> votes(places.size(), 0);
    for (const SubChapter& part : chapter.parts)
        for (std::size_t i = 0; i < places.size(); ++i)
            for (std::string_view place : places[i].names)
                if (EndsWithPlace(part.name, place)) ++votes[i];
    int best = 0;
    for (int v : votes) best = std::max(best, v);
    const std::size_t n = all.size();
    const std::size_t start = chapterIndex < 0 ? 0 : static_cast<std::size_t>(chapterIndex) % n;
    // Among the tied (or, with no match, all), the first from the chapter's own place in the list.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        if (votes[i] == best) return all[i];
    }
    return all[start];
}

}  // namespace core
