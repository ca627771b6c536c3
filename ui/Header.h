#pragma once
#include "core/DialogType.h"
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace ui {

// A screen's top bar. The layout sets the parts (any may be empty) and calls OnInit, which gives
// them their behaviours; the header does nothing afterwards.
class Header : public engine::Component {
  public:
    engine::Ref<engine::GameObject> back;         // back button
    engine::Ref<engine::GameObject> rubytext;     // coin counter text
    engine::Ref<engine::GameObject> addbtn;       // opens the coin offer
    engine::Ref<engine::GameObject> AddCandyBtn;  // a second one
    engine::Ref<engine::GameObject> CandyText;    // a second coin counter text
    engine::Ref<engine::GameObject> rewardbtn;    // not used by the header
    engine::Ref<engine::GameObject> open_light;   // decorative light behind the counter
    engine::Ref<engine::GameObject> time;         // clock text
    // The scene the back button (and Escape) returns to; -1: the back button opens the pause dialog.
    int sceneIndex = -1;
    core::DialogType dialogType = core::DialogType::Shop;  // opened by the coin-offer buttons
    core::DialogShow dialogShow = core::DialogShow::OVER_CURRENT;
    core::GameServices* services = nullptr;  // handed to the buttons' behaviours

    void OnInit();
};

}  // namespace ui
