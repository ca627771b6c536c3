#include "ui/GotoScene.h"

#include "ui/Utils.h"

namespace ui {
using namespace engine;

void GotoScene::OnButtonClick() {
    ButtonHelper::OnButtonClick();
    Utils::LoadScene(Services(), sceneIndex, useScreenFader);
}

void GotoScene::Update() {
    if (!useKeyCode || !Input::GetKeyDown(keyCode)) return;
    core::IDialogService& dialogs = Services().Dialogs();
    if (dialogs.IsDialogShowing() || dialogs.TookBackKey()) return;
    if (keyCode == KeyCode::Escape) dialogs.ClaimBackKey();
    OnButtonClick();
}

}  // namespace ui
