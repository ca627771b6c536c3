#pragma once
#include "core/DialogType.h"
#include "core/GameServices.h"
#include "presentation/ButtonHelper.h"

namespace ui {

// A button that opens a dialog: the click sound, then dialogType with dialogShow.
class OpenPanel : public presentation::ButtonHelper {
  public:
    core::DialogType dialogType = core::DialogType::Pause;
    core::DialogShow dialogShow = core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;

    void OnButtonClick() override;
};

}  // namespace ui
