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
    // A device when one is asked for: none is opened now. The first Play or PlayOneShot after
    // AllowDevice opens it (a shot of a muted source opens nothing); a Play asked for before then
    // starts once it is open. A device that cannot be opened is logged once and the sources stay
    // silent. A repeat call shuts down first.
    static void InitOnDemand();
    // From now on a sound may open the device; if one was asked for already, it opens at once.
    // A window calls it after its first frame, so the device's start never holds up the first
    // picture. Does nothing unless InitOnDemand was the last start.
    static void AllowDevice();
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
