/*
 * Connects two settings buttons to the stored accessibility values: a click writes the new value,
 * then UpdateLabels reads it back, so the labels show what is stored and not a local copy.
 */
#include "ui/AccessibilitySettings.h"

#include <string>

#include "core/Accessibility.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ui {
namespace a11y = core::accessibility;

void AccessibilitySettings::Start() {
    if (engine::Button* b = textSizeButton.Get())
        b->onClick.Add(this, [this] {
            a11y::SetTextSize(a11y::TextSize() + 1);
            UpdateLabels();
        });
    if (engine::Button* b = colourButton.Get())
        b->onClick.Add(this, [this] {
            a11y::SetColourSafe(!a11y::ColourSafe());
            UpdateLabels();
        });
    // Fills the labels with the stored values before any click.
    UpdateLabels();
}

// A label that is not set is skipped, so either row can be absent.
void AccessibilitySettings::UpdateLabels() {
    if (engine::Text* t = textSizeLabel.Get())
        t->text = "Text size: " + std::string(a11y::TextSizeName(a11y::TextSize()));
    if (engine::Text* t = colourLabel.Get())
        t->text = std::string("Colour-blind colours: ") + (a11y::ColourSafe() ? "On" : "Off");
}

}  // namespace ui
