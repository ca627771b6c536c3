#pragma once
#include <limits>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace engine {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Where a call was written, for a compiler whose standard library lacks std::source_location
// (clang 14 with GCC 12's library): the same answers from the compiler's builtins.
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation at;
        at.file_ = file;
        at.function_ = function;
        at.line_ = line;
        return at;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return 0; }

  private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
};
#endif

// What the frame loop needs to know before it sleeps: whether something is moving (the next frame
// must come at the normal pace) and when the next scheduled change is due. Tweens, animators,
// routines, scroll views and the like report here every frame they are busy; the app resets it at
// the start of each frame. Main thread only.
class Activity {
  public:
    // Something is moving or may change without input: the next frame comes at once.
    static void KeepAwake(SourceLocation at = SourceLocation::current()) {
        if (!awake_) awakeBy_ = at;
        awake_ = true;
    }
    // Something is due `seconds` of real time from now.
    static void WakeIn(double seconds, SourceLocation at = SourceLocation::current()) {
        if (seconds < wakeIn_) {
            wakeIn_ = seconds < 0 ? 0 : seconds;
            wakeBy_ = at;
        }
    }
    // The same for `seconds` of game time (nothing is due while time is stopped).
    static void WakeInGameTime(double seconds, float timeScale,
                               SourceLocation at = SourceLocation::current()) {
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
    static const SourceLocation& awakeBy() { return awakeBy_; }
    static const SourceLocation& wakeBy() { return wakeBy_; }
    // Seconds until the earliest scheduled change; infinity when none.
    static double wakeIn() { return wakeIn_; }
    static void Reset() {
        awake_ = false;
        wakeIn_ = std::numeric_limits<double>::infinity();
    }

  private:
    static inline bool awake_ = true;
    static inline double wakeIn_ = 0;
    static inline SourceLocation awakeBy_{};
    static inline SourceLocation wakeBy_{};
    static inline bool allowRest_ = false;
    static inline double stirred_ = 0;
};

}  // namespace engine
