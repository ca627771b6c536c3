#pragma once
#include "core/GameServices.h"

namespace ui {

// The dialog service of the services object, answered by PanelManager::instance; without a
// manager nothing opens (logged) and no dialog counts as showing.
class PanelManagerDialogs final : public core::IDialogService {
  public:
    bool ShowDialog(core::DialogType type, core::DialogShow mode) override;
    bool IsDialogShowing() const override;
};

}  // namespace ui
