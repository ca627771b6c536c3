#pragma once
#include <string>

#include "content/UiBuild.h"
#include "core/DialogType.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace ui {
class BaseDialog;
}

// Shared pieces of the dialog templates: the frame every dialog scales in with, the title
// ribbon, buttons and the sound and music switches, all in the game's look.
namespace core {
class GameServices;
}

namespace content::dialog {

struct Frame {
    engine::GameObject* root = nullptr;     // the template's object: its canvas and the holder
    engine::RectTransform* card = nullptr;  // the cream card; children are placed from its top-left
    engine::Animator* anim = nullptr;       // "Idle", "show", "hide" on the card
};

// A design-area canvas above the dim overlay with a card of `size` centred at `centre` (design
// pixels from the top-left). The card scales and fades in on "show" and out on "hide".
Frame MakeFrame(const std::string& name, engine::Vec2 centre, engine::Vec2 size);
// Hands the frame's animator, hiding clip and type to the holder; the title object is the ribbon's text.
void Setup(::ui::BaseDialog* holder, const Frame& frame, core::DialogType type, engine::GameObject* title,
           engine::GameObject* message = nullptr);

// The violet ribbon across the card's top edge with the title in white.
engine::Text* Ribbon(engine::RectTransform* card, const std::string& text);
// A rounded button of one of the ui/button_<colour>.svg colours with a white label.
engine::Button* TextButton(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                           const std::string& colour, const std::string& label, float fontSize = 36);
// A button drawn by a single picture (round icons).
engine::Button* IconButton(engine::Transform* parent, const std::string& name, float x, float y, float size,
                           const std::string& sprite);
// A quiet text-only button (links such as the privacy policy).
engine::Button* LinkButton(engine::Transform* parent, const std::string& name, float x, float y, float w,
                           const std::string& label);
// Adds the default click sound to a button whose handler does not play it.
void ClickSound(engine::Button* button, core::GameServices& services);
// The sound and music switches side by side with their captions, centred at (x, y).
void SoundAndMusic(engine::Transform* parent, float x, float y, core::GameServices& services);

}  // namespace content::dialog
