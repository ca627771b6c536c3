/*
 * Copies the global text scale to the neighbouring text on enabling and on each update, keeping
 * the text reference once found.
 */
#include "ui/ReadingSize.h"

#include "core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ui {

void ReadingSize::Apply() {
    if (!text_) text_ = GetComponent<engine::Text>();
    if (engine::Text* t = text_.Get()) t->sizeScale = core::accessibility::TextScale();
}

}  // namespace ui
