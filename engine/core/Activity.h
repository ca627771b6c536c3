#pragma once
#include <limits>
#include <source_location>

namespace engine {

// What the frame loop needs to know before it sleeps: whether something is moving (the next frame
// must come at the normal pace) and when the next scheduled change is due. Tweens, animators,
// routines, scroll views and the like report here every frame they are busy; the app resets it at
// the start of each frame. Main thread only.
class Activity {
  public:
    // Something is moving or may change without input: the next frame comes at once.
    static void KeepAwake(std::source_location at = std::source_location::current()) {
        if (!awake_) awakeBy_ = at;
        awake_ = true;
    }
    // Something is due `seconds` of real time from now.
    static void WakeIn(double seconds, std::source_location at = std::source_location::current()) {
        if (seconds < wakeIn_) {
            wakeIn_ = seconds < 0 ? 0 : seconds;
            wakeBy_ = at;
        }
    }
    // The same for `seconds` of game time (nothing is due while time is stopped).
    static void WakeInGameTime(double seconds, float timeScale,
                               std::source_location at = std::source_location::current()) {
        if (timeScale > 0) WakeIn(seconds / timeScale, at);
    }

    // Ambient decoration (a title that bobs, a button that breathes) comes to rest once the player
    // has left the window alone for kAmbientRestAfter seconds, and moves again at the next input.
    // Only the app allows it, for a window without a script: headless runs never rest.
    static constexpr double kAmbientRestAfter = 3.0;
    static void AllowAmbientRest(bool allow) { allowRest_ = allow; }
    // The player did something, or a new screen came up, at unscaled time `now`.
    static void Stir(double now) { stirred_ = now; }
    static bool AmbientResting(double now) { return allowRest_ && now - stirred_ >= kAmbientRestAfter; }

    static bool awake() { return awake_; }
    // Where this frame's first KeepAwake and its earliest wake-up were asked (to find what keeps
    // an idle window busy).
    static const std::source_location& awakeBy() { return awakeBy_; }
    static const std::source_location& wakeBy() { return wakeBy_; }
    // Seconds until the earliest scheduled change; infinity when none.
    static double wakeIn() { return wakeIn_; }
    static void Reset() {
        awake_ = false;
        wakeIn_ = std::numeric_limits<double>::infinity();
    }

  private:
    static inline bool awake_ = true;
    static inline double wakeIn_ = 0;
    static inline std::source_location awakeBy_{};
    static inline std::source_location wakeBy_{};
    static inline bool allowRest_ = false;
    static inline double stirred_ = 0;
};

}  // namespace engine
