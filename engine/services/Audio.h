#pragma once

namespace engine {

// The audio back end over SDL2_mixer. Sources and clips work before Init and when silent: they
// keep their state (and play logs) without a device, which is how headless runs and tests see
// what would have been heard.
class Audio {
  public:
    // headless: no device, silent. Otherwise opens the audio device; when it cannot be opened the
    // back end falls back to silent with a log line. A repeat call shuts down first.
    // Returns true when a device is open.
    static bool Init(bool headless);
    // Stops everything, frees decoded data of all clips (they decode again on a later Init) and
    // closes the device. Sources keep their settings. Safe to call when not initialised.
    static void Shutdown();
    static bool IsInitialised();
    // True unless a device is open.
    static bool IsSilent();
    // Pauses or resumes every channel and the music (application pause).
    static void SetPaused(bool paused);
};

}  // namespace engine
