/*
 * Compile-time constants kept as static members, so callers read them without making an object.
 * Both gap factors and the coin and level keys are aliases of BoardLayout and PrefKeys entries, so
 * those values are changed there and not here.
 */
#pragma once
#include <array>
#include <string_view>

#include "core/BoardLayout.h"
#include "core/PrefKeys.h"

namespace core {

// Game-wide constants.
struct Const {
    static constexpr std::array<int, 5> START_FRIEND_LEVELS = {3, 5, 7, 12, 18};
    static constexpr int MIN_INVITE_FRIEND = 40;
    static constexpr int MAX_INVITE_FRIEND = 50;
    static constexpr bool ENCRYPTION_PREFS = true;
    static constexpr int MIN_LEVEL_TO_RATE = 3;
    static constexpr int MAX_FRIEND_IN_MAP = 15;
    static constexpr int FACE_AVATAR_SIZE = 100;
    static constexpr int TOTAL_LEVELS = 50;
    static constexpr float CELL_GAP_COEF = BoardLayout::kCellGap;
    static constexpr float COL_GAP_COEF = BoardLayout::kColGap;
    static constexpr int HINT_COST = 100;
    // Sub-chapters per chapter.
    static constexpr int NUM_SUBWORLD = 5;
    // The coin balance's stored key.
    static constexpr std::string_view CURRENCY = PrefKeys::kCoins;
    // A literal of its own, whereas the entries on either side follow PrefKeys.
    static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";
    static constexpr std::string_view CURRENT_LEVEL = PrefKeys::kCurrentLevel;
};

}  // namespace core
