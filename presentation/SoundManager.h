#pragma once
#include <memory>
#include <vector>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/services/AudioClip.h"
#include "engine/services/AudioSource.h"

namespace presentation {

// Plays the short effects. One switch in the stored settings mutes both of its sources; effects
// played while muted go to a muted source and are not heard.
class SoundManager : public engine::Component {
public:
    enum class Button { Default = 0 };
    using Others = core::SoundEffect;

    std::unique_ptr<engine::AudioSource> audioSource = std::make_unique<engine::AudioSource>();
    std::unique_ptr<engine::AudioSource> loopAudioSource = std::make_unique<engine::AudioSource>();
    std::vector<std::shared_ptr<engine::AudioClip>> buttonClips;
    std::vector<std::shared_ptr<engine::AudioClip>> otherClips;

    void Start() override;

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled);
    void UpdateSetting();
    void PlayButton(Button type);
    void PlayCoin();
    // The volume stays set for later effects.
    void Play(Others type, float volume);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    // Starts an outside source, only when sound is on.
    void Play(engine::AudioSource& source);
    void PlayLooping(Others type, float volume);
    void StopLooping();

private:
    std::shared_ptr<engine::AudioClip> ClipAt(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                              int index, const char* what) const;
};

// Plays one background track at a time, switching with a short fade-out.
class MusicManager : public engine::Component {
public:
    using Type = core::MusicTrack;

    std::unique_ptr<engine::AudioSource> audioSource = std::make_unique<engine::AudioSource>();
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;  // index 0 (None) is never played
    Type currentType = Type::None;

    void Awake() override;

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled, bool updateMusic);
    void UpdateSetting();
    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();
    // One of Main_0, Main_1, Main_2, equally likely.
    static Type RandomMainType();

private:
    engine::Routine PlayNewMusic(Type type);
};

// The two managers as the game's audio service; silent once they are gone.
class AudioService final : public core::IAudioService {
public:
    AudioService(SoundManager* sound, MusicManager* music) : sound_(sound), music_(music) {}
    bool IsAvailable() const override { return sound_.Get() && music_.Get(); }
    void PlayButton() override;
    void Play(core::SoundEffect effect, float volume) override;
    void PlayCoin() override;
    bool IsSoundOn() const override;
    void SetSoundOn(bool on) override;
    void PlayMusic(core::MusicTrack track) override;
    core::MusicTrack CurrentMusic() const override;
    bool IsMusicOn() const override;
    void SetMusicOn(bool on, bool updateMusic) override;

private:
    engine::Ref<SoundManager> sound_;
    engine::Ref<MusicManager> music_;
};

}  // namespace presentation
