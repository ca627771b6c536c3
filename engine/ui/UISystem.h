#pragma once

namespace engine {

// Wires the UI into the frame once: the render system draws canvases, layout runs before each
// draw, the event system reads the pointer before each update, and scripts read labels
// (`expect text`: an input field's text, else the object's own Text, else its first active child's).
class UISystem {
  public:
    // Repeated calls do nothing.
    static void Install();
    // Fits screen-space canvases to the camera and runs layout.
    static void UpdateCanvases();
};

}  // namespace engine
