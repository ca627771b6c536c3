#include "ui/GotoScene.h"

#include "ui/PanelManager.h"
#include "ui/Utils.h"

namespace ui {
using namespace engine;

void GotoScene::OnButtonClick() {
    ButtonHelper::OnButtonClick();
    Utils::LoadScene(sceneIndex, useScreenFader);
}

void GotoScene::Update() {
    if (!useKeyCode || !Input::GetKeyDown(keyCode)) return;
    if (PanelManager* m = PanelManager::instance; m && m->IsDialogShowing()) return;
    OnButtonClick();
}

}  // namespace ui
