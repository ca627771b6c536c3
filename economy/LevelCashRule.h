#pragma once
#include "core/LevelComplete.h"

namespace economy {

// The follow-up of Global's current level on the stored state, with the total compared to the cent
// (the figure the counter shows). A tip answer also stores the tip as shown, so it comes once per
// installation.
core::CompletionFollowUp TakeLevelFollowUp(bool showCash);

}  // namespace economy
