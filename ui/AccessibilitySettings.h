#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ui {

// The Settings rows for reading and colours: the text-size button steps through the sizes, the
// colour button switches the colour-blind-safe palette; each shows its current value and stores it.
class AccessibilitySettings : public engine::Component {
  public:
    engine::Ref<engine::Button> textSizeButton, colourButton;
    engine::Ref<engine::Text> textSizeLabel, colourLabel;

    void Start() override;
    void UpdateLabels();
};

}  // namespace ui
