#pragma once

namespace core {
class GameServices;
}

namespace ui {

// Scene switching for the whole game.
class Utils {
  public:
    // With the fade: the fader covers the screen for 0.37 s, then the scene loads and the fader
    // clears. Without: the scene replaces the current one at the end of this frame. Requests are
    // neither merged nor refused (two in one frame both load, in order). An unknown scene is
    // logged and nothing happens, so the fader never covers a screen that will not change.
    static void LoadScene(core::GameServices& services, int sceneIndex, bool useScreenFader);
};

}  // namespace ui
