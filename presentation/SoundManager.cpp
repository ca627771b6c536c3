#include "presentation/SoundManager.h"

#include <random>

#include "core/Utils.h"
#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

namespace presentation {
using namespace engine;

// ---- SoundManager ----

void SoundManager::Start() { UpdateSetting(); }

bool SoundManager::IsEnabled() const {
    // A missing key counts as on, so sound plays until it has been switched off once.
    return !PlayerPrefs::HasKey(core::PrefKeys::kSoundEnabled) || PlayerPrefs::GetInt(core::PrefKeys::kSoundEnabled) == 1;
}

void SoundManager::SetEnabled(bool enabled) {
    PlayerPrefs::SetInt(core::PrefKeys::kSoundEnabled, enabled ? 1 : 0);
    UpdateSetting();
}

void SoundManager::UpdateSetting() {
    const bool muted = IsMuted();
    audioSource->SetMute(muted);
    loopAudioSource->SetMute(muted);
}

std::shared_ptr<AudioClip> SoundManager::ClipAt(const std::vector<std::shared_ptr<AudioClip>>& clips, int index,
                                                const char* what) const {
    // Empty slots in the list are treated like an index out of range, and callers skip playback on
    // the null result.
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[index]) {
        Log::Warning(Cat("SoundManager: no ", what, " clip ", index));
        return nullptr;
    }
    return clips[index];
}

void SoundManager::PlayButton(Button type) {
    if (auto clip = ClipAt(buttonClips, static_cast<int>(type), "button")) audioSource->PlayOneShot(clip);
}

void SoundManager::PlayCoin() {
    if (auto clip = ClipAt(otherClips, static_cast<int>(Others::Coin), "effect")) audioSource->PlayOneShot(clip);
}

void SoundManager::Play(Others type, float volume) {
    audioSource->SetVolume(volume);
    if (auto clip = ClipAt(otherClips, static_cast<int>(type), "effect")) audioSource->PlayOneShot(clip);
}

void SoundManager::Play(const std::shared_ptr<AudioClip>& clip) {
    if (clip) audioSource->PlayOneShot(clip);
}

void SoundManager::Play(AudioSource& source) {
    // UpdateSetting mutes only the manager's own sources, so an outside one is checked here, at
    // the moment it starts.
    if (IsEnabled()) source.Play();
}

void SoundManager::PlayLooping(Others type, float volume) {
    loopAudioSource->SetVolume(volume);
    if (auto clip = ClipAt(otherClips, static_cast<int>(type), "effect")) loopAudioSource->PlayOneShot(clip);
}

void SoundManager::StopLooping() { loopAudioSource->Stop(); }

// ---- AudioService ----

void AudioService::PlayButton() {
    if (SoundManager* s = sound_.Get()) s->PlayButton(SoundManager::Button::Default);
}
void AudioService::Play(core::SoundEffect effect, float volume) {
    if (SoundManager* s = sound_.Get()) s->Play(effect, volume);
}
void AudioService::PlayCoin() {
    if (SoundManager* s = sound_.Get()) s->PlayCoin();
}
bool AudioService::IsSoundOn() const {
    const SoundManager* s = sound_.Get();
    return !s || s->IsEnabled();
}
void AudioService::SetSoundOn(bool on) {
    if (SoundManager* s = sound_.Get()) s->SetEnabled(on);
}
void AudioService::PlayMusic(core::MusicTrack track) {
    if (MusicManager* m = music_.Get()) m->Play(track);
}
core::MusicTrack AudioService::CurrentMusic() const {
    const MusicManager* m = music_.Get();
    return m ? m->currentType : core::MusicTrack::None;
}
bool AudioService::IsMusicOn() const {
    const MusicManager* m = music_.Get();
    return !m || m->IsEnabled();
}
void AudioService::SetMusicOn(bool on, bool updateMusic) {
    if (MusicManager* m = music_.Get()) m->SetEnabled(on, updateMusic);
}

// ---- MusicManager ----

void MusicManager::Awake() { audioSource->SetLoop(true); }

bool MusicManager::IsEnabled() const {
    // A stored boolean: 1/0, default on.
    return PlayerPrefs::GetInt(core::PrefKeys::kMusicEnabled, 1) == 1;
}

void MusicManager::SetEnabled(bool enabled, bool updateMusic) {
    PlayerPrefs::SetInt(core::PrefKeys::kMusicEnabled, enabled ? 1 : 0);
    // With updateMusic false the choice is only stored; what is playing now goes on unchanged.
    if (updateMusic) UpdateSetting();
}

void MusicManager::UpdateSetting() {
    if (!audioSource) return;
    if (IsEnabled()) {
        Play(currentType);
    } else {
        audioSource->Stop();
    }
}

void MusicManager::Play(Type type) {
    if (type == Type::None) return;
    // Asking for the track already playing does nothing, so it is not restarted from the
    // beginning.
    if (type != currentType || !audioSource->IsPlaying()) StartCoroutine(PlayNewMusic(type));
}

void MusicManager::Stop() { audioSource->Stop(); }

MusicManager::Type MusicManager::RandomMainType() {
    return static_cast<Type>(static_cast<int>(Type::Main_0) + static_cast<int>(core::utils_detail::Rng()() % 3));
}

Routine MusicManager::PlayNewMusic(Type type) {
    // From full volume this takes five steps, 0.8, 0.6, 0.4, 0.2 and about 0, roughly half a
    // second. It runs for a stopped source too, so a start from silence has the same delay.
    while (audioSource->Volume() >= 0.1f) {
        audioSource->SetVolume(audioSource->Volume() - 0.2f);
        co_await WaitForSeconds(0.1);
    }
    audioSource->Stop();
    // Recorded even while music is off, so switching it on later starts the track last asked for.
    currentType = type;
    const int index = static_cast<int>(type);
    if (index > 0 && index < static_cast<int>(musicClips.size()) && musicClips[index]) {
        audioSource->SetClip(musicClips[index]);
    } else {
        Log::Warning(Cat("MusicManager: no track for type ", index));
    }
    // The setting is read after the fade because it may have changed during the waits.
    if (IsEnabled() && audioSource->Clip()) audioSource->Play();
    // Full volume is restored even if nothing started, otherwise the next track would begin
    // silent.
    audioSource->SetVolume(1.0f);
}

}  // namespace presentation
