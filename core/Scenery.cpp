#include "core/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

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
        {"coast", "scenery/coast.svg", Color::Hex(0x0b1f3f), 0.72f},
        {"forest", "scenery/forest.svg", Color::Hex(0x08201b), 0.6f},
        {"meadow", "scenery/meadow.svg", Color::Hex(0x1a1a4a), 0.81f},
        {"mountains", "scenery/mountains.svg", Color::Hex(0x0c1236), 0.64f},
        {"river", "scenery/river.svg", Color::Hex(0x0b1a3a), 0.8f},
        {"garden", "scenery/garden.svg", Color::Hex(0x2a0f34), 0.76f},
        {"sky", "game/background.svg", Color::Hex(0x140f3a), 0.2f},
        {"winter", "scenery/winter.svg", Color::Hex(0x081a33), 0.81f},
        {"desert", "scenery/desert.svg", Color::Hex(0x2a0f2a), 0.72f},
        {"village", "scenery/village.svg", Color::Hex(0x120c30), 0.745f},
        {"tropical", "scenery/tropical.svg", Color::Hex(0x0a1a3a), 0.75f},
        {"autumn", "scenery/autumn.svg", Color::Hex(0x1e0f24), 0.8f},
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

std::optional<std::string> ScenerySvgStrip(std::string_view svg, float aspect, float focus) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos || !(aspect > 0) || !std::isfinite(aspect) || !std::isfinite(focus))
        return std::nullopt;
    std::string tag(svg.substr(open, close - open));
    const std::regex viewBox(R"re(viewBox="0 0 ([0-9]+(?:\.[0-9]+)?) ([0-9]+(?:\.[0-9]+)?)")re");
    std::smatch m;
    if (!std::regex_search(tag, m, viewBox)) return std::nullopt;
    const float w = std::strtof(m[1].str().c_str(), nullptr), h = std::strtof(m[2].str().c_str(), nullptr);
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return std::nullopt;
    const float stripH = std::min(h, w / aspect);
    const float y = std::clamp(focus * h - stripH / 2, 0.0f, h - stripH);
    char box[192], size[128];
    std::snprintf(box, sizeof box, "viewBox=\"0 %.2f %.2f %.2f\"", double(y), double(w), double(stripH));
    std::snprintf(size, sizeof size, " width=\"%.2f\" height=\"%.2f\"", double(w), double(stripH));
    tag = std::regex_replace(tag, viewBox, box);
    tag = std::regex_replace(tag, std::regex(R"re(\s(width|height)="[^"]*")re"), "");
    tag.insert(4, size);
    std::string out(svg.substr(0, open));
    out += tag;
    out += svg.substr(close);
    return out;
}

}  // namespace core
