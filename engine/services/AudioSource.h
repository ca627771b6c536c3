#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"
#include "engine/services/AudioClip.h"

namespace engine {

// A player of clips with its own volume, mute and loop settings, in the manner of a game engine's
// audio source. Play() plays the source's clip (a streamed clip takes the one music stream from
// whichever source had it); PlayOneShot() layers extra sounds that follow the source's volume and
// mute while they play. Muting silences without stopping, so unmuting resumes where playback is.
// Works without a device (see Audio): the state and the play log are kept, nothing is heard.
class AudioSource {
  public:
    // One entry per Play or PlayOneShot that had a clip.
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;  // source volume times the one-shot's scale, before muting
        bool muted = false;
        bool oneShot = false;
        bool loop = false;
    };

    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    // Stops everything this source plays.
    ~AudioSource();

    // Changing the clip stops the current Play (as in the common engines); one-shots go on.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

    // Clamped to 0..1; applies at once to everything this source is playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    // Plays the clip from its start, restarting it if it was playing. Without a clip: a warning.
    void Play();
    // Stops Play and the one-shots of this source.
    void Stop();
    // Whether Play's clip is playing: with a device until a non-looping clip ends; silent, from
    // Play until Stop (there is no clock to end it).
    bool IsPlaying() const;
    // Plays a decoded clip once on top of whatever plays, at Volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The last 256 plays, oldest first; for tests and the headless back end.
    const std::deque<PlayRecord>& PlayLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }

  private:
    friend void audio_detail::StartWaiting(AudioSource& source);
    struct OneShot {
        audio_detail::Channel channel;
        float scale = 1.0f;
    };
    float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void Record(const AudioClip& clip, float scale, bool oneShot);
    void ApplyVolume();
    void StopMain();
    // The device half of Play: the clip on a channel or on the music stream.
    void StartOnDevice();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playing_ = false;  // Play was called and not stopped (silent back end)
    bool silentPlay_ = false;
    audio_detail::Channel channel_;
    std::uint64_t musicSerial_ = 0;
    std::vector<OneShot> oneShots_;
    std::deque<PlayRecord> log_;
};

}  // namespace engine
