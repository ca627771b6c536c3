#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/CatalogueReader.h"
#include "engine/core/Log.h"

namespace core {

// The ranges of the values a downloaded configuration or the game server may set. A value
// outside is refused at the door (with a log line naming it) and the built-in value stays.

// A level switch ("from level N on") counts levels: 0 switches at once, no catalogue has more.
inline constexpr int64_t kMaxLevelSwitch = static_cast<int64_t>(kMaxCatalogueLevels);
// A cash band bound, in dollars: the built-in bands pay under a dollar a level.
inline constexpr double kMaxCashBandDollars = 10.0;

// Why `value` cannot be the level switch `name`; empty when it can.
inline std::string LevelSwitchRefusal(std::string_view name, int64_t value) {
    if (value >= 0 && value <= kMaxLevelSwitch) return {};
    return engine::Cat("'", name, "' is ", value, ", outside the level range 0..", kMaxLevelSwitch);
}

}  // namespace core
