#pragma once
#include "presentation/BaseManager.h"

namespace progress {

// The home screen's manager: the scene's visit, flush and Menu music come from the base; the
// wrapper wires the buttons.
class HomeManager : public presentation::BaseManager {
  public:
    static constexpr int PLAY = 0;
    static constexpr int SOCIAL = 1;

    // A public button handler: PLAY goes to scene 1 without the fade; every index clicks.
    void OnClick(int index);
};

}  // namespace progress
