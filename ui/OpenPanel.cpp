#include "ui/OpenPanel.h"

#include "engine/core/Log.h"
#include "ui/PanelManager.h"

namespace ui {

void OpenPanel::OnButtonClick() {
    ButtonHelper::OnButtonClick();
    if (PanelManager* manager = PanelManager::instance) manager->ShowDialog(dialogType, dialogShow);
    else engine::Log::Error(engine::Cat("OpenPanel: no dialog manager to open ", core::DialogTypeName(dialogType)));
}

}  // namespace ui
