#include "engine/services/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AudioBackend.h"
#include "engine/services/AudioClip.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

struct Slot {
    const AudioSource* owner = nullptr;
    std::uint64_t serial = 0;
};

struct Backend {
    bool initialised = false;
    bool deviceOpen = false;
    bool mixInitDone = false;
    // A window's start: the device opens at the first sound once allowed, one attempt only.
    bool onDemand = false;
    bool allowed = false;
    bool asked = false;
    bool openFailed = false;
    bool paused = false;
    // Sources whose Play came before the device could open, in the order they asked.
    std::vector<AudioSource*> waiting;
    std::vector<Slot> slots;
    // Counts on across Shutdown, so a handle from an earlier session cannot match a new loan. It
    // starts at 1 because a music serial of 0 means none.
    std::uint64_t nextSerial = 1;
    const AudioSource* musicOwner = nullptr;
    std::uint64_t musicSerial = 0;
    // Clips register from any thread (scenes preload on a worker).
    std::mutex clipsMutex;
    std::vector<AudioClip*> clips;
};

// Never destroyed: clips and sources in static storage may still call in during exit.
Backend& B() {
    static Backend* backend = new Backend;
    return *backend;
}

// NaN is turned to 0 first, since clamp would pass it on to lround. A volume of 0.5 gives 64 of
// SDL_mixer's 128.
int ToMixVolume(float volume) {
    const float clamped = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

// A default Channel fails on its index of -1. A handle with index 3 and serial 7 fails once slot 3
// has been lent again under serial 12.
bool SlotValid(const Backend& b, audio_detail::Channel c) {
    return b.deviceOpen && c.index >= 0 && c.index < static_cast<int>(b.slots.size()) &&
           b.slots[static_cast<std::size_t>(c.index)].serial == c.serial;
}

// Opens the mixer and the device; false (logged) when there is none to be had.
bool OpenDevice(Backend& b) {
    // The mixer (opened on this first call) before SDL's audio: with the sound libraries below it
    // already in place, SDL's device search does not stall (about 0.1 s on a machine without
    // a sound server).
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(Cat("Audio: no OGG decoder (", Mix_GetError(), ")"));
    }
    b.mixInitDone = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Cat("Audio: cannot start SDL audio (", SDL_GetError(), "); running silent"));
        Mix_Quit();
        b.mixInitDone = false;
        return false;
    }
    if (Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(Cat("Audio: cannot open the audio device (", Mix_GetError(), "); running silent"));
        Mix_Quit();
        b.mixInitDone = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    b.deviceOpen = true;
    b.slots.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), Slot{});
    Log::Info(
        Cat("Audio: device open (", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", ")"));
    return true;
}

// The one attempt of an on-demand start; the sources that asked before it start playing.
void OpenOnDemand(Backend& b) {
    if (b.deviceOpen || b.openFailed) return;
    if (!OpenDevice(b)) {
        b.openFailed = true;
        b.waiting.clear();
        return;
    }
    // Moved out first: a source's start may stop or start others.
    std::vector<AudioSource*> waiting = std::move(b.waiting);
    b.waiting.clear();
    for (AudioSource* source : waiting) audio_detail::StartWaiting(*source);
    if (b.paused) Audio::SetPaused(true);
}

}  // namespace

bool Audio::Init(bool headless) {
    Backend& b = B();
    if (b.initialised) Shutdown();
    b.initialised = true;
    if (headless) {
        Log::Info("Audio: headless, silent");
        return false;
    }
    return OpenDevice(b);
}

void Audio::InitOnDemand() {
    Backend& b = B();
    if (b.initialised) Shutdown();
    b.initialised = true;
    b.onDemand = true;
    Log::Info("Audio: the device opens at the first sound");
}

void Audio::AllowDevice() {
    Backend& b = B();
    if (!b.onDemand || b.allowed) return;
    b.allowed = true;
    if (b.asked) OpenOnDemand(b);
}

void Audio::Shutdown() {
    Backend& b = B();
    if (!b.initialised) return;
    if (b.deviceOpen) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        std::lock_guard lock(b.clipsMutex);
        for (AudioClip* clip : b.clips) clip->ReleaseDecoded();
    }
    if (b.deviceOpen) Mix_CloseAudio();
    if (b.mixInitDone) Mix_Quit();
    if (b.deviceOpen || b.mixInitDone) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    b.deviceOpen = false;
    b.mixInitDone = false;
    b.initialised = false;
    b.onDemand = false;
    b.allowed = false;
    b.asked = false;
    b.openFailed = false;
    b.waiting.clear();
    b.slots.clear();
    b.musicOwner = nullptr;
    b.musicSerial = 0;
}

bool Audio::IsInitialised() {
    return B().initialised;
}
bool Audio::IsSilent() {
    return !B().deviceOpen;
}

void Audio::SetPaused(bool paused) {
    B().paused = paused;
    if (!B().deviceOpen) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

namespace audio_detail {

bool DeviceOpen() {
    return B().deviceOpen;
}

bool EnsureDevice(AudioSource* waiting) {
    Backend& b = B();
    if (b.deviceOpen) return true;
    if (!b.onDemand || b.openFailed) return false;
    if (b.allowed) {
        OpenOnDemand(b);
        return b.deviceOpen;
    }
    b.asked = true;
    if (waiting && std::find(b.waiting.begin(), b.waiting.end(), waiting) == b.waiting.end())
        b.waiting.push_back(waiting);
    return false;
}

void Forget(const AudioSource* waiting) {
    Backend& b = B();
    std::erase(b.waiting, waiting);
}

// Takes the first slot that has no owner or whose sound has ended. If all are busy it doubles the
// mixer's channels and searches again, 16 to 32 to 64, and at 64 it gives up with a default
// Channel.
Channel AcquireChannel(const AudioSource* owner) {
    Backend& b = B();
    if (!b.deviceOpen) return {};
    for (;;) {
        for (std::size_t i = 0; i < b.slots.size(); ++i) {
            Slot& slot = b.slots[i];
            const int index = static_cast<int>(i);
            if (slot.owner == nullptr || (!Mix_Playing(index) && !Mix_Paused(index))) {
                Mix_HaltChannel(index);
                slot.owner = owner;
                // The new serial makes the previous borrower's handle stale.
                slot.serial = b.nextSerial++;
                return {index, slot.serial};
            }
        }
        const int size = static_cast<int>(b.slots.size());
        if (size >= kMaxChannels) {
            Log::Warning(Cat("Audio: all ", size, " channels busy; a sound was dropped"));
            return {};
        }
        b.slots.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(size * 2, kMaxChannels))));
    }
}

bool IsCurrent(Channel channel) {
    return SlotValid(B(), channel);
}

bool IsSounding(Channel channel) {
    return SlotValid(B(), channel) && (Mix_Playing(channel.index) != 0 || Mix_Paused(channel.index) != 0);
}

void HaltChannel(Channel channel) {
    Backend& b = B();
    if (!SlotValid(b, channel)) return;
    Mix_HaltChannel(channel.index);
    // Clearing the owner frees the slot at once; the serial stays, so the handle counts as current
    // until the slot is lent again.
    b.slots[static_cast<std::size_t>(channel.index)].owner = nullptr;
}

bool PlayOnChannel(Channel channel, Mix_Chunk* chunk, bool loop, float volume) {
    if (!SlotValid(B(), channel) || !chunk) return false;
    Mix_Volume(channel.index, ToMixVolume(volume));
    if (Mix_PlayChannel(channel.index, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(Cat("Audio: cannot play: ", Mix_GetError()));
        return false;
    }
    return true;
}

void SetChannelVolume(Channel channel, float volume) {
    if (SlotValid(B(), channel)) Mix_Volume(channel.index, ToMixVolume(volume));
}

// On success the source that had the stream before is left with a serial that no longer matches.
std::uint64_t StartMusic(const AudioSource* owner, Mix_Music* music, bool loop, float volume) {
    Backend& b = B();
    if (!b.deviceOpen || !music) return 0;
    Mix_HaltMusic();
    Mix_VolumeMusic(ToMixVolume(volume));
    // For music the count is the number of plays, so once is 1; for channels it is the number of
    // repeats, so once is 0.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::Warning(Cat("Audio: cannot play music: ", Mix_GetError()));
        return 0;
    }
    b.musicOwner = owner;
    b.musicSerial = b.nextSerial++;
    return b.musicSerial;
}

bool IsMusicCurrent(const AudioSource* owner, std::uint64_t serial) {
    const Backend& b = B();
    return b.deviceOpen && serial != 0 && b.musicOwner == owner && b.musicSerial == serial;
}

bool IsMusicSounding(const AudioSource* owner, std::uint64_t serial) {
    return IsMusicCurrent(owner, serial) && (Mix_PlayingMusic() != 0 || Mix_PausedMusic() != 0);
}

void HaltMusic(const AudioSource* owner, std::uint64_t serial) {
    if (!IsMusicCurrent(owner, serial)) return;
    Mix_HaltMusic();
    B().musicOwner = nullptr;
}

void SetMusicVolume(const AudioSource* owner, std::uint64_t serial, float volume) {
    if (IsMusicCurrent(owner, serial)) Mix_VolumeMusic(ToMixVolume(volume));
}

void RegisterClip(AudioClip* clip) {
    Backend& b = B();
    std::lock_guard lock(b.clipsMutex);
    b.clips.push_back(clip);
}

void UnregisterClip(AudioClip* clip) {
    Backend& b = B();
    std::lock_guard lock(b.clipsMutex);
    b.clips.erase(std::remove(b.clips.begin(), b.clips.end(), clip), b.clips.end());
}

}  // namespace audio_detail
}  // namespace engine
