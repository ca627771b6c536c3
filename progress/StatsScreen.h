#pragma once
#include <functional>
#include <vector>

#include "core/Statistics.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace core {
class GameServices;
}
namespace engine {
class Text;
}

namespace progress {

// The statistics screen: fills each row's value from the stored counters, the daily streaks and
// the coin totals.
class StatsScreen : public engine::Component {
  public:
    enum class Row {
        LevelsSolved,
        DailySolved,
        WordsFound,
        BonusWords,
        HintsUsed,
        CoinsEarned,
        CoinsSpent,
        CurrentStreak,
        BestStreak,
        TimePlayed
    };
    struct RowText {
        Row row;
        engine::Ref<engine::Text> value;
    };

    core::GameServices* services = nullptr;
    std::vector<RowText> rows;

    void Start() override;
    void Refresh();

    // Everything the screen shows.
    static core::StatsSnapshot Snapshot(core::GameServices* services);
    static std::string Value(const core::StatsSnapshot& s, Row row);
};

}  // namespace progress
