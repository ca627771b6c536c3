#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text;

// A one-line text entry. A press selects it (keyboard focus); typed text (Input::inputString) goes
// in at the caret, filtered by the content type and cut at the character limit; Backspace/Delete
// remove a character, Left/Right/Home/End move the caret, Return ends the edit. Focus lost also
// ends it. The field itself draws the blinking caret in `color`.
class InputField : public Graphic, public ISelectHandler {
  public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password };

    InputField() {
        raycastTarget = false;  // the field's background image takes the press
        color = Color::Hex(0x33334d);
    }

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // in characters (code points); 0: none
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 3;          // design pixels

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered and cut like typing); raises onValueChanged when it changed.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    size_t caretPosition() const { return caret_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;
    void Render(const UIRenderArgs& args) override;

  private:
    // Inserts what may go in at the caret; true when something did.
    bool Insert(const std::string& typed);
    bool Accepts(uint32_t codePoint, size_t at) const;
    void Refresh();
    void Changed();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0;
};

}  // namespace engine
