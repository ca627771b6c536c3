/*
 * Checks that the scene exists, then loads it directly or hands it to the fader, which calls back
 * here with the fade off once the screen is covered.
 */
#include "ui/Utils.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "ui/ScreenHelper.h"

namespace ui {
using namespace engine;

void Utils::LoadScene(int sceneIndex, bool useScreenFader) {
    if (!SceneManager::Has(sceneIndex)) {
        Log::Error(Cat("Utils.LoadScene: there is no scene ", sceneIndex));
        return;
    }
    if (!useScreenFader) {
        SceneManager::LoadScene(sceneIndex);
        return;
    }
    if (ScreenHelper* fader = ScreenHelper::instance) {
        fader->GotoScene(sceneIndex);
        return;
    }
    // Without a fader the switch still happens.
    Log::Warning(Cat("Utils.LoadScene: no screen fader; scene ", sceneIndex, " loads without the fade"));
    SceneManager::LoadScene(sceneIndex);
}

}  // namespace ui
