#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Math.h"

namespace core {

// A chapter's scenery: its background art and the sky colour behind it (what shows past the art's
// edges and in the bars).
struct Scenery {
    std::string_view key;     // "coast", "forest", ...
    std::string_view sprite;  // resource name of the background
    engine::Color sky;
    // How far down the art (0 top, 1 foot) its landscape stands: the middle of a short crop of it.
    float focus = 0.7f;
};

// Every scenery, in a fixed order (a chapter without a clear theme takes the one of its index).
const std::vector<Scenery>& Sceneries();

// The scenery of a chapter: the landscape its sub-chapters are named after ("Alpine Foothills",
// "Snowy Heights": the mountains), by most place names matched; the chapter's index picks among the
// sceneries when no name matches or several match as often.
const Scenery& SceneryForChapter(int chapterIndex, const Chapter& chapter);

// The art `svg` cut to a strip `aspect` times as wide as it is tall, centred `focus` of the way down
// (kept inside the art), by setting its outer tag's size and view box. Nothing when that tag has no
// plain "0 0 W H" view box or the numbers make no strip.
std::optional<std::string> ScenerySvgStrip(std::string_view svg, float aspect, float focus);

}  // namespace core
