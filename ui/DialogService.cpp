/*
 * Forwards dialog requests to PanelManager::instance, which is read anew on each call, so no
 * pointer to a manager is kept between calls.
 */
#include "ui/DialogService.h"

#include "engine/core/Log.h"
#include "ui/PanelManager.h"

namespace ui {

bool PanelManagerDialogs::ShowDialog(core::DialogType type, core::DialogShow mode) {
    PanelManager* manager = PanelManager::instance;
    if (!manager) {
        engine::Log::Error(engine::Cat("Dialog ", core::DialogTypeName(type), ": no dialog manager"));
        return false;
    }
    return manager->ShowDialog(type, mode);
}

bool PanelManagerDialogs::IsDialogShowing() const {
    PanelManager* manager = PanelManager::instance;
    return manager && manager->IsDialogShowing();
}

}  // namespace ui
