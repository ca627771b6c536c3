#include "progress/HomeManager.h"

#include "presentation/SoundManager.h"
#include "ui/Utils.h"

namespace progress {

void HomeManager::OnClick(int index) {
    if (index == PLAY) ::ui::Utils::LoadScene(Services(), 1, false);
    Services().Audio().PlayButton();
}

}  // namespace progress
