#include "core/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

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
// A view box of the form viewBox="0 0 W H" (W and H plain decimals) in a tag.
struct ViewBox {
    std::size_t begin = 0, end = 0;
    float width = 0, height = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with an optional fraction (12, 12.5) at i; false, with i anywhere, when there are none.
bool Decimal(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == start) return false;
    if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
        i += 2;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    return true;
}

// The first such view box at or after `from`.
std::optional<ViewBox> FindViewBox(std::string_view tag, std::size_t from) {
    constexpr std::string_view kStart = "viewBox=\"0 0 ";
    for (std::size_t at = tag.find(kStart, from); at != std::string_view::npos; at = tag.find(kStart, at + 1)) {
        std::size_t i = at + kStart.size();
        const std::size_t w = i;
        if (!Decimal(tag, i) || i >= tag.size() || tag[i] != ' ') continue;
        const std::size_t wEnd = i++;
        const std::size_t h = i;
        if (!Decimal(tag, i) || i >= tag.size() || tag[i] != '"') continue;
        return ViewBox{at, i + 1, std::strtof(std::string(tag.substr(w, wEnd - w)).c_str(), nullptr),
                       std::strtof(std::string(tag.substr(h, i - h)).c_str(), nullptr)};
    }
    return std::nullopt;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Removes every ` width="..."` and ` height="..."` (the space before it included).
void DropSizeAttributes(std::string& tag) {
    std::size_t i = 0;
    while (i < tag.size()) {
        const std::string_view rest = std::string_view(tag).substr(i + 1);
        const std::size_t name = rest.starts_with("width=\"") ? 7 : rest.starts_with("height=\"") ? 8 : 0;
        const std::size_t quote = name == 0 || !IsSpace(tag[i]) ? std::string::npos : tag.find('"', i + 1 + name);
        if (quote == std::string::npos) {
            ++i;
            continue;
        }
        tag.erase(i, quote + 1 - i);
    }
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
    // Stays 0 when no name matches; all landscapes then tie at 0 and the search below stops at its
    // first step.
    int best = 0;
    for (int v : votes) best = std::max(best, v);
    const std::size_t n = all.size();
    // Wraps chapters past the end of the list (with 12 sceneries, chapter 13 starts at 1) and
    // keeps a negative index from turning into a huge unsigned one.
    const std::size_t start = chapterIndex < 0 ? 0 : static_cast<std::size_t>(chapterIndex) % n;
    // Among the tied (or, with no match, all), the first from the chapter's own place in the list.
    for (std::size_t k = 0; k < n; ++k) {
        // With one vote each for coast (0) and tropical (10), chapter 0 gets coast, chapter 1
        // walks up to 10 and gets tropical, and chapter 11 wraps round to coast.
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
    const std::optional<ViewBox> box = FindViewBox(tag, 0);
    if (!box) return std::nullopt;
    const float w = box->width, h = box->height;
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return std::nullopt;
    const float stripH = std::min(h, w / aspect);
    const float y = std::clamp(focus * h - stripH / 2, 0.0f, h - stripH);
    char moved[192], size[128];
    std::snprintf(moved, sizeof moved, "viewBox=\"0 %.2f %.2f %.2f\"", double(y), double(w), double(stripH));
    std::snprintf(size, sizeof size, " width=\"%.2f\" height=\"%.2f\"", double(w), double(stripH));
    for (std::optional<ViewBox> at = box; at; at = FindViewBox(tag, at->begin + std::strlen(moved))) {
        tag.replace(at->begin, at->end - at->begin, moved);
    }
    DropSizeAttributes(tag);
    tag.insert(4, size);
    std::string out(svg.substr(0, open));
    out += tag;
    out += svg.substr(close);
    return out;
}

}  // namespace core
