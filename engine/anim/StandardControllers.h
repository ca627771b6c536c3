#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Ready-made controllers for the shell's animated pieces. Each call returns the same shared
// instance; put it on an Animator whose object also carries a Fadeable (e.g. a canvas group).
namespace StandardControllers {

// States "Idle" (default, drives nothing), "show" and "hide"; triggers "show" and "hide".
// Idle --show--> show (scale 0.6 -> 1 out-back, alpha 0 -> 1, 0.3 s) --end--> Idle;
// Idle --hide--> hide (the reverse, 0.3 s) --end--> Idle. Triggers only act in Idle.
std::shared_ptr<const AnimatorController> DialogController();
// The dialog's hiding clip: its length is how long to wait between "hide" and destruction.
std::shared_ptr<const AnimationClip> DialogHideClip();

// Bool "show". States "Hidden" (default, alpha 0), "Show" (fade and pop in, 0.25 s), "Hide" (fade
// out, 0.25 s) --end--> Hidden. Clearing "show" while it is coming in starts the hide at once.
std::shared_ptr<const AnimatorController> ToastController();

// Triggers "fade_out" and "fade_in". States "ScreenFader_Clear" (default, alpha 0),
// "ScreenFader_Out" (alpha 0 -> 1 over 0.37 s, then held), "ScreenFader_In" (1 -> 0 over 0.37 s)
// --end--> ScreenFader_Clear. "fade_out" acts from any other state; "fade_in" from ScreenFader_Out,
// and a stray "fade_in" while clear is used up so it cannot fire later.
std::shared_ptr<const AnimatorController> FaderController();
constexpr float kFadeDuration = 0.37f;

}  // namespace StandardControllers
}  // namespace engine
