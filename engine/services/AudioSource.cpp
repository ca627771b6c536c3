#include "engine/services/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr std::size_t kLogSize = 256;

float Clamp01(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

namespace audio_detail {
void StartWaiting(AudioSource& source) {
    if (source.playing_ && source.silentPlay_ && source.clip_) source.StartOnDevice();
}
}  // namespace audio_detail

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stops first, because dropping the last reference to the old clip would free the data being
    // played.
    StopMain();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // The main clip holds a channel or the music, not both; the call for the other is ignored
    // because its handle is the default.
    audio_detail::SetChannelVolume(channel_, Effective(1.0f));
    audio_detail::SetMusicVolume(this, musicSerial_, Effective(1.0f));
    for (const OneShot& shot : oneShots_) audio_detail::SetChannelVolume(shot.channel, Effective(shot.scale));
}

void AudioSource::Record(const AudioClip& clip, float scale, bool oneShot) {
    // Mute is logged beside the volume, not applied to it: 0.5 at scale 0.5 is logged as 0.25 even
    // when muted.
    log_.push_back({clip.Name(), volume_ * scale, mute_, oneShot, oneShot ? false : loop_});
    if (log_.size() > kLogSize) log_.pop_front();
}

void AudioSource::StopMain() {
    audio_detail::Forget(this);
    audio_detail::HaltChannel(channel_);
    audio_detail::HaltMusic(this, musicSerial_);
    channel_ = {};
    musicSerial_ = 0;
    playing_ = false;
    silentPlay_ = false;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource: Play without a clip");
        return;
    }
    StopMain();
    Record(*clip_, 1.0f, false);
    playing_ = true;
    silentPlay_ = true;
    if (audio_detail::EnsureDevice(this)) StartOnDevice();
}

void AudioSource::StartOnDevice() {
    silentPlay_ = false;
    if (clip_->IsStreamed()) {
        musicSerial_ = audio_detail::StartMusic(this, clip_->Music(), loop_, Effective(1.0f));
    } else if (Mix_Chunk* chunk = clip_->Chunk()) {
        channel_ = audio_detail::AcquireChannel(this);
        if (!audio_detail::PlayOnChannel(channel_, chunk, loop_, Effective(1.0f))) {
            audio_detail::HaltChannel(channel_);
            channel_ = {};
        }
    }
}

void AudioSource::Stop() {
    StopMain();
    for (const OneShot& shot : oneShots_) audio_detail::HaltChannel(shot.channel);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    // Without a device nothing tells when a clip would end, so a silent play lasts until it is
    // stopped.
    if (silentPlay_) return playing_;
    if (!playing_) return false;
    return audio_detail::IsSounding(channel_) || audio_detail::IsMusicSounding(this, musicSerial_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot without a clip");
        return;
    }
    if (clip->IsStreamed()) {
        Log::Warning(Cat("AudioSource: PlayOneShot of the streamed clip '", clip->Name(), "' ignored"));
        return;
    }
    const float scale = std::max(0.0f, std::isnan(volumeScale) ? 0.0f : volumeScale);
    Record(*clip, scale, true);
    // A muted shot is not worth opening the device for; it would not be heard.
    if (mute_ && !audio_detail::DeviceOpen()) return;
    if (!audio_detail::EnsureDevice()) return;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    // Forget shots whose channel went to another sound.
    std::erase_if(oneShots_, [](const OneShot& shot) { return !audio_detail::IsSounding(shot.channel); });
    const audio_detail::Channel channel = audio_detail::AcquireChannel(this);
    if (audio_detail::PlayOnChannel(channel, chunk, false, Effective(scale))) {
        oneShots_.push_back({channel, scale});
    } else {
        audio_detail::HaltChannel(channel);
    }
}

}  // namespace engine
