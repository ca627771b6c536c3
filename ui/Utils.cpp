#include "ui/Utils.h"

#include "core/GameServices.h"

namespace ui {

void Utils::LoadScene(core::GameServices& services, int sceneIndex, bool useScreenFader) {
    services.Scenes().LoadScene(sceneIndex, useScreenFader);
}

}  // namespace ui
