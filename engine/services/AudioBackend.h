#pragma once
// Inside the audio service only: the mixer channels and the music stream shared by all sources.
#include <cstdint>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {
class AudioClip;
class AudioSource;

namespace audio_detail {

bool DeviceOpen();
// Whether a sound may be heard now, opening the device on demand when allowed (see
// Audio::InitOnDemand). Before AllowDevice, a source given here starts its Play once the device
// opens (StartWaiting); Forget drops it again.
bool EnsureDevice(AudioSource* waiting = nullptr);
void Forget(const AudioSource* waiting);
void StartWaiting(AudioSource& source);

// A mixer channel lent to one source; the serial tells a later owner's use of the same channel.
struct Channel {
    int index = -1;
    std::uint64_t serial = 0;
};

// A free channel (idle or finished), growing the mixer up to a cap; index -1 when none is left.
Channel AcquireChannel(const AudioSource* owner);
// Still this owner's and still sounding (paused counts as sounding).
bool IsCurrent(Channel channel);
bool IsSounding(Channel channel);
void HaltChannel(Channel channel);
bool PlayOnChannel(Channel channel, Mix_Chunk* chunk, bool loop, float volume);
void SetChannelVolume(Channel channel, float volume);

// The one music stream: the latest source to start it owns it.
std::uint64_t StartMusic(const AudioSource* owner, _Mix_Music* music, bool loop, float volume);
bool IsMusicCurrent(const AudioSource* owner, std::uint64_t serial);
bool IsMusicSounding(const AudioSource* owner, std::uint64_t serial);
void HaltMusic(const AudioSource* owner, std::uint64_t serial);
void SetMusicVolume(const AudioSource* owner, std::uint64_t serial, float volume);

void RegisterClip(AudioClip* clip);
void UnregisterClip(AudioClip* clip);

}  // namespace audio_detail
}  // namespace engine
