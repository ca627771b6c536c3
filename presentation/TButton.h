#pragma once
#include "engine/render/Sprite.h"
#include "presentation/ButtonHelper.h"

namespace presentation {

// A two-state button: the Image on its own object shows `on` or `off`; each click flips it.
class TButton : public ButtonHelper {
  public:
    bool isOn = true;
    engine::Sprite on;
    engine::Sprite off;

    bool IsOn() const { return isOn; }
    // Stores the state and refreshes the image.
    void SetIsOn(bool value);
    void UpdateButtons();
    // The default click sound, then the flip.
    void OnButtonClick() override;
};

// The sound-effects switch; shows and stores SoundManager's setting.
class SoundToggle : public TButton {
  public:
    void Start() override;
    // The click sound plays before the new setting applies: switching off is still heard.
    void OnButtonClick() override;
};

// The music switch: off stops the track at once, on restarts the current one.
class MusicToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};

}  // namespace presentation
