#pragma once
#include "core/LevelComplete.h"
#include "core/PlayState.h"

namespace economy {

// The follow-up of the played level on the stored state, with the total compared to the cent
// (the figure the counter shows). A tip answer also stores the tip as shown, so it comes once per
// installation.
core::CompletionFollowUp TakeLevelFollowUp(const core::PlayState& play, bool showCash);

}  // namespace economy
