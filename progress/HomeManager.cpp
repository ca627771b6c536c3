/*
 * Loads scene 1 for PLAY and plays the default button sound for every index, PLAY or not.
 */
#include "progress/HomeManager.h"

#include "presentation/SoundManager.h"
#include "ui/Utils.h"

namespace progress {

void HomeManager::OnClick(int index) {
    if (index == PLAY) ::ui::Utils::LoadScene(1, false);
    using presentation::SoundManager;
    if (SoundManager* s = SoundManager::instance) s->PlayButton(SoundManager::Button::Default);
}

}  // namespace progress
