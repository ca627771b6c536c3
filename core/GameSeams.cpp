/*
 * Forwards calls from the game scene to hooks held in static members, so one installed hook serves
 * the whole program. Each wrapper tests its hook first, because calling an empty std::function
 * throws; without a hook it logs, and ShowDialog answers false.
 */
#include "core/GameSeams.h"

#include "engine/core/Log.h"

namespace core {

void GameSeams::LogEvent(std::string_view name) {
    if (logEvent) {
        logEvent(name);
        return;
    }
    engine::Log::Info(engine::Cat("Analytics event (no analytics yet): ", name));
}

void GameSeams::ShowVideoReward(VideoRewardAdPos pos, std::string_view id, int type, float delay) {
    if (showVideoReward) {
        showVideoReward(pos, id, type, delay);
        return;
    }
    engine::Log::Warning(
        engine::Cat("ShowVideoReward pos ", static_cast<int>(pos), ": rewarded video not available yet"));
}

void GameSeams::ProcessExtraWord(const std::string& word) {
    if (processExtraWord) {
        processExtraWord(word);
        return;
    }
    engine::Log::Info(engine::Cat("Bonus word ", word, ": bonus-word handler not available yet"));
}

bool GameSeams::ShowDialog(std::string_view dialog) {
    if (showDialog) return showDialog(dialog);
    engine::Log::Info(engine::Cat("Dialog ", dialog, ": the dialog manager is not available yet"));
    return false;
}

// Clears these three only; the dialog and social hooks are cleared by ResetWheelHooks, so a full
// reset needs both calls.
void GameSeams::ResetBoardHooks() {
    logEvent = nullptr;
    showVideoReward = nullptr;
    processExtraWord = nullptr;
}

}  // namespace core
