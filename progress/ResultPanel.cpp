#include "progress/ResultPanel.h"

#include "core/GameState.h"
#include "core/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "presentation/Timer.h"

namespace progress {
using namespace engine;

void ResultPanel::Start() {
    BasePanel::Start();
    presentation::Timer::Schedule(this, kTitleDelay, [this] { ShowTitle(); });
    CheckUnlock();
}

void ResultPanel::CheckUnlock() {
    // Once per dialog: a second advance would skip a level.
    if (checked_) return;
    checked_ = true;
    subWorld = core::GameState::currentSubWorld;
    level = core::GameState::currentLevel;
    isLastLevel = core::Prefs::IsLastLevel();
    advance = core::Progression::CheckUnlock();
    numLevels = advance.numLevels;
    if (advance.finishedEveryLevel) Log::Info("ResultPanel: the last level of the catalogue is won");
}

void ResultPanel::ShowTitle() {
    if (Animator* a = titleAnim.Get()) a->SetTrigger("show");
}

void ResultPanel::NextClick() { Close(); }

void ResultPanel::LeaderboardClick() { PlayButton(); }

}  // namespace progress
