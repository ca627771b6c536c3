/*
 * Asks the dialog service for the configured dialog after the common click handling.
 */
#include "ui/OpenPanel.h"

#include "engine/core/Log.h"

namespace ui {

void OpenPanel::OnButtonClick() {
    ButtonHelper::OnButtonClick();
    (services ? *services : core::GameServices::Unwired()).Dialogs().ShowDialog(dialogType, dialogShow);
}

}  // namespace ui
