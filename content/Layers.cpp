/*
 * Merges the game's sorting layers into the engine's list, inserting missing names and leaving
 * those already there where they stand.
 */
#include "content/Layers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/DrawLine.h"
#include "engine/render/SortingLayers.h"

namespace content::layers {

void Register() {
    const std::vector<std::string> order = {"Default", board::DrawLine::kSortingLayer, kFly, kOverlay, kShell, kSheets, kTop};
    std::vector<std::string> names = engine::SortingLayers::Names();
    for (size_t i = 0; i < order.size(); ++i) {
        if (std::find(names.begin(), names.end(), order[i]) != names.end()) continue;
        // The previous name is present by now, found or inserted on its own turn; "Top" missing
        // goes right after the sheets' layer.
        auto after = i == 0 ? names.end() : std::find(names.begin(), names.end(), order[i - 1]);
        names.insert(after == names.end() ? names.end() : after + 1, order[i]);
    }
    engine::SortingLayers::Set(std::move(names));
}

}  // namespace content::layers
