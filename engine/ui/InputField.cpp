/*
 * Edits a UTF-8 string from keyboard input while focused and draws a blinking caret over the text
 * component showing it. Update passes typed text through Insert, which asks Accepts about each
 * code point, then handles the keys, reports a change through Changed and copies the result out
 * with Refresh. The caret is a byte offset into text_ and has to stay on a code point boundary, so
 * moves and deletions step with the utf8 helpers. Focus is requested through the EventSystem, but
 * focused_ itself changes only in OnSelect and OnDeselect.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Draw.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Judges one code point against the text as it stands now, with `at` as the byte offset where it
// would go. In a decimal field holding "1.5", a second '.' is refused, and '-' is taken only at
// offset 0.
bool InputField::Accepts(uint32_t cp, size_t at) const {
    if (cp < 0x20 || cp == 0x7F) return false;  // control characters never go in
    const bool ascii = cp < 0x80;
    const bool digit = cp >= '0' && cp <= '9';
    const bool letter = ascii && ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'));
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return digit || (cp == '-' && at == 0 && text_.find('-') == std::string::npos);
        case ContentType::DecimalNumber:
            return digit || (cp == '-' && at == 0 && text_.find('-') == std::string::npos) ||
                   (cp == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || letter;
        case ContentType::EmailAddress:
            if (cp == '@') return text_.find('@') == std::string::npos;
            // strchr compares after converting to char, so without the ascii test U+012B would
            // pass as '+' (0x2B). A zero, which would match the terminator, is already refused at
            // the top.
            return digit || letter ||
                   (ascii && std::strchr("!#$%&'*+-/=?^_`{|}~.", static_cast<int>(cp)) != nullptr);
    }
    return false;
}

// Text and caret advance after each accepted code point, so later ones are judged against the
// updated state. With a limit of 3 and "ab" present, typing "cde" adds only "c"; refused
// characters use up none of the limit.
bool InputField::Insert(const std::string& typed) {
    bool changed = false;
    size_t count = utf8::Count(text_);
    for (size_t i = 0; i < typed.size();) {
        const size_t from = i;
        uint32_t cp = 0;
        if (!utf8::Next(typed, i, &cp)) continue;  // malformed bytes are dropped
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(cp, caret_)) continue;
        text_.insert(caret_, typed, from, i - from);
        caret_ += i - from;
        ++count;
        changed = true;
    }
    return changed;
}

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    text_.clear();
    caret_ = 0;
    Insert(value);
    // The comparison comes after filtering, so setting "12a" on an integer field that holds "12"
    // raises nothing.
    if (text_ != before) Changed();
    Refresh();
}

void InputField::Changed() {
    blinkStart_ = Time::unscaledTime();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    EventSystem::Get().SetSelected(gameObject());
}

// A field that is not the current selection is ended directly; OnDeselect does nothing if it had
// no focus.
void InputField::DeactivateInputField() {
    if (EventSystem::Get().currentSelected() == gameObject())
        EventSystem::Get().SetSelected(nullptr);
    else
        OnDeselect();
}

void InputField::OnSelect() {
    if (focused_ || !CanvasGroup::AllowsInteraction(transform())) return;
    focused_ = true;
    caret_ = text_.size();
    blinkStart_ = Time::unscaledTime();
    SDL_StartTextInput();  // shows the on-screen keyboard where there is one
}

// focused_ is cleared before the event, so a handler that deactivates the field again cannot raise
// onEndEdit twice.
void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    // Only a screen keyboard goes away; a desktop keeps text input on, as games read typed letters too.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    onEndEdit.Raise(text_);
}

void InputField::OnDisable() {
    Graphic::OnDisable();
    DeactivateInputField();
}

void InputField::Start() {
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        // One star per code point, not per byte, so "é" (two bytes) shows as a single star.
        if (contentType == ContentType::Password)
            t->text = std::string(utf8::Count(text_), '*');
        else
            t->text = text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::Update() {
    if (focused_) {
        bool changed = !Input::inputString().empty() && Insert(Input::inputString());
        if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
            const size_t from = utf8::Prev(text_, caret_);
            text_.erase(from, caret_ - from);
            caret_ = from;
            changed = true;
        }
        if (Input::GetKeyDown(KeyCode::Delete) && caret_ < text_.size()) {
            text_.erase(caret_, utf8::After(text_, caret_) - caret_);
            changed = true;
        }
        const size_t before = caret_;
        if (Input::GetKeyDown(KeyCode::Left)) caret_ = utf8::Prev(text_, caret_);
        if (Input::GetKeyDown(KeyCode::Right)) caret_ = utf8::After(text_, caret_);
        if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
        if (Input::GetKeyDown(KeyCode::End)) caret_ = text_.size();
        if (caret_ != before) blinkStart_ = Time::unscaledTime();
        if (changed) Changed();
        // Return comes after Changed, so onEndEdit carries the characters typed in this same
        // frame.
        if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
    }
    // Tested again because Return or an onValueChanged handler may have ended the edit. At 0.85
    // blinks per second a half period is about 0.588 s; 0.8 s after the blink start, the next wake
    // is about 0.376 s away.
    if (focused_) {
        // The caret turns on or off at the next half period.
        const double half = caretBlinkRate > 0 ? 0.5 / caretBlinkRate : 0;
        if (half > 0)
            Activity::WakeIn(half - std::fmod(Time::unscaledTime() - blinkStart_, half));
    }
    Refresh();
}

void InputField::Render(const UIRenderArgs& args) {
    Text* t = textComponent.Get();
    if (!focused_ || !t || !t->gameObject()->activeInHierarchy()) return;
    const float period = caretBlinkRate > 0 ? 1.0f / caretBlinkRate : 0;
    if (period > 0 && std::fmod(Time::unscaledTime() - blinkStart_, double(period)) >= period / 2) return;
    float lineHeight = 0;
    // The password text on display has one byte per character, so the byte offset becomes a
    // character count.
    const size_t shown = contentType == ContentType::Password ? utf8::Count(text_.substr(0, caret_)) : caret_;
    const Vec2 at = t->CaretLocal(shown, &lineHeight);
    // From the text's space to ours, then to pixels.
    const Affine textToSelf = Affine::World(transform()).Inverse() * Affine::World(t->transform());
    const float inset = lineHeight * 0.15f;
    draw::SolidQuad(args.localToPixel * textToSelf,
                    {at.x - caretWidth / 2, at.y + inset, caretWidth, lineHeight - 2 * inset},
                    FinalColor(args.alpha));
}

}  // namespace engine
