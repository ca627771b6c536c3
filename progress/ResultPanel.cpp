#include "progress/ResultPanel.h"

#include "core/GameServices.h"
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
    core::PlayState& play = Services().Play();
    subWorld = play.Played().subWorld;
    level = play.Played().level;
    // The furthest position may already have moved with the last word: the recorded win knows.
    isLastLevel = play.recordedWin && play.recordedWin->finished == play.Played() ? play.recordedWin->wasFurthest
                                                                                   : play.IsFurthest();
    advance = core::Progression::CheckUnlock(Services().Catalogue(), play);
    numLevels = advance.numLevels;
    if (advance.finishedEveryLevel) Log::Info("ResultPanel: the last level of the catalogue is won");
}

void ResultPanel::ShowTitle() {
    if (Animator* a = titleAnim.Get()) a->SetTrigger("show");
}

void ResultPanel::NextClick() { Close(); }

void ResultPanel::LeaderboardClick() { PlayButton(); }

}  // namespace progress
