#include "presentation/TButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "presentation/SoundManager.h"

namespace presentation {
using namespace engine;

void TButton::SetIsOn(bool value) {
    isOn = value;
    UpdateButtons();
}

void TButton::UpdateButtons() {
    // Without an Image only the picture is skipped; isOn has already changed.
    if (auto* image = GetComponent<Image>()) image->sprite = isOn ? on : off;
}

void TButton::OnButtonClick() {
    ButtonHelper::OnButtonClick();
    SetIsOn(!isOn);
}

void SoundToggle::Start() {
    TButton::Start();
    if (core::IAudioService& audio = Services().Audio(); audio.IsAvailable()) {
        SetIsOn(audio.IsSoundOn());
    } else {
        Log::Warning("SoundToggle: no sound manager; the switch shows its own state");
        UpdateButtons();
    }
}

void SoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (core::IAudioService& audio = Services().Audio(); audio.IsAvailable()) {
        audio.SetSoundOn(IsOn());
    } else {
        Log::Warning("SoundToggle: no sound manager; the switch is not stored");
    }
}

void MusicToggle::Start() {
    TButton::Start();
    if (core::IAudioService& audio = Services().Audio(); audio.IsAvailable()) {
        SetIsOn(audio.IsMusicOn());
    } else {
        Log::Warning("MusicToggle: no music manager; the switch shows its own state");
        UpdateButtons();
    }
}

void MusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (core::IAudioService& audio = Services().Audio(); audio.IsAvailable()) {
        audio.SetMusicOn(IsOn(), true);
    } else {
        Log::Warning("MusicToggle: no music manager; the switch is not stored");
    }
}

}  // namespace presentation
