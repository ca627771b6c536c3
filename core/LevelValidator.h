#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"

namespace core {

// Checks that every level of a parsed catalogue can be played: letters on the wheel, answers the
// player can spell from them, each answer once, none longer than the board shows.
class LevelValidator {
  public:
    // The most letters the wheel holds and a board line shows.
    static constexpr int kMaxLetters = 12;

    struct Problem {
        std::size_t index = 0;  // position in LevelData::levels
        int32_t id = 0;
        std::string what;       // the first fault found in that level
    };

    // The first fault of a level, empty when it can be played.
    static std::string Check(const Level& level);
    static std::string Check(const CatalogueLevel& level);
    static std::string Check(std::string_view letters, std::span<const std::string_view> answers);
    // One problem per bad level, in catalogue order.
    static std::vector<Problem> CheckAll(const std::vector<Level>& levels);
    static std::vector<Problem> CheckAll(std::span<const CatalogueLevel> levels);
};

}  // namespace core
