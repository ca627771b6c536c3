#include "content/DialogBuild.h"

#include "content/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StandardControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/OrientationSwitch.h"
#include "presentation/ButtonHelper.h"
#include "presentation/TButton.h"
#include "ui/BaseDialog.h"

namespace content::dialog {
using namespace engine;
using namespace content::ui;

namespace {
constexpr Color kLabelShadow = Color(0.16f, 0.08f, 0.32f, 0.35f);
const SpriteBorder kButtonBorder{44, 40, 44, 40};
const SpriteBorder kCardBorder{48, 48, 48, 48};

// The name is built from the colour, so "green" pressed gives "ui/button_green_pressed.svg". A new
// colour needs both pictures under that pattern.
std::string ButtonSprite(const std::string& colour, bool pressed) {
    return "ui/button_" + colour + (pressed ? "_pressed" : "") + ".svg";
}
}  // namespace

Frame MakeFrame(const std::string& name, Vec2 centre, Vec2 size) {
    // Runs before the canvas below names its sorting layer, and again for every frame made.
    layers::Register();
    Frame f;
    f.root = CreateObject<RectTransform>(name);
    auto* canvas = f.root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = layers::kShell;
    canvas->sortingOrder = layers::kDialogOrder;
    f.root->AddComponent<CanvasGroup>();  // a closing dialog stops taking presses here

    f.card = Node("Card", f.root->transform(), centre.x, centre.y, size.x, size.y);
    AddImage(f.card, "ui/panel.svg", kCardBorder);
    f.root->AddComponent<presentation::DialogFit>()->card = f.card;
    // A second group, on the card, is the one the animator fades. The root's group stays apart
    // from it, so fading the card does not write to the group that holds back presses.
    auto* group = f.card->gameObject()->AddComponent<CanvasGroup>();
    f.anim = f.card->gameObject()->AddComponent<Animator>(StandardControllers::DialogController());
    f.anim->SetFadeTarget(group);
    return f;
}

void Setup(::ui::BaseDialog* holder, const Frame& frame, core::DialogType type, GameObject* title,
           GameObject* message) {
    // The holder must be given the animator of this same frame, since the hiding clip is meant for
    // the controller MakeFrame installed. A null message is passed on as it is.
    holder->anim = frame.anim;
    holder->hidingAnimation = StandardControllers::DialogHideClip();
    holder->dialogType = type;
    holder->title = title;
    holder->message = message;
}

Text* Ribbon(RectTransform* card, const std::string& text) {
    const float w = card->size().x;
    // The ribbon is 132 high and centred 6 below the card's top edge, so it runs from 60 above the
    // edge to 72 below it.
    RectTransform* ribbon = Node("Ribbon", card, w / 2, 6, 560, 132);
    AddImage(ribbon, "ui/dialog_ribbon.svg")->raycastTarget = false;
    Text* t = Label(ribbon, "Title", 280, 52, 400, 80, text, kTitleFont, 46, Color::White());
    t->shadowColor = kLabelShadow;
    t->shadowOffset = {0, -3};
    t->wrap = false;
    return t;
}

Button* TextButton(Transform* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& colour, const std::string& label, float fontSize) {
    RectTransform* rt = Node(name, parent, x, y, w, h);
    AddImage(rt, ButtonSprite(colour, false), kButtonBorder);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // The pressed picture carries the same border as the normal one; otherwise the corners would
    // change shape while the button is held.
    button->pressedSprite = Sprite::Load(ButtonSprite(colour, true)).WithBorder(kButtonBorder);
    // A 300 by 96 button gets a 276 by 72 label centred at (150, 42), 6 above the true middle.
    Text* t = Label(rt, "Label", w / 2, h / 2 - 6, w - 24, h - 24, label, kTitleFont, fontSize, Color::White());
    t->shadowColor = kLabelShadow;
    t->shadowOffset = {0, -2};
    t->wrap = false;
    return button;
}

Button* IconButton(Transform* parent, const std::string& name, float x, float y, float size, const std::string& sprite) {
    RectTransform* rt = Node(name, parent, x, y, size, size);
    AddImage(rt, sprite)->preserveAspect = true;
    return rt->gameObject()->AddComponent<Button>();
}

Button* LinkButton(Transform* parent, const std::string& name, float x, float y, float w, const std::string& label) {
    RectTransform* rt = Node(name, parent, x, y, w, 52);
    // An invisible plate gives the whole line as the target.
    rt->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // With no pressed picture to swap in, a slight shrink is the feedback for a press.
    button->pressedScale = 0.97f;
    Label(rt, "Label", w / 2, 26, w, 44, label, kLabelFont, 26, theme::kCardBody);
    return button;
}

void ClickSound(Button* button, core::GameServices& services) {
    if (button) button->gameObject()->AddComponent<presentation::ButtonHelper>()->services = &services;
}

void SoundAndMusic(Transform* parent, float x, float y, core::GameServices& services) {
    struct Switch {
        const char* name;
        const char* caption;
        const char* on;
        const char* off;
        float dx;
    };
    for (const Switch s : {Switch{"SoundToggle", "Sound", "ui/icon_sound_on.svg", "ui/icon_sound_off.svg", -90},
                           Switch{"MusicToggle", "Music", "ui/icon_music_on.svg", "ui/icon_music_off.svg", 90}}) {
        Button* b = IconButton(parent, s.name, x + s.dx, y, 112, s.on);
        presentation::TButton* toggle = s.dx < 0
                                            ? static_cast<presentation::TButton*>(
                                                  b->gameObject()->AddComponent<presentation::SoundToggle>())
                                            : b->gameObject()->AddComponent<presentation::MusicToggle>();
        toggle->services = &services;
        toggle->on = Sprite::Load(s.on);
        toggle->off = Sprite::Load(s.off);
        Label(parent, std::string(s.name) + "Caption", x + s.dx, y + 74, 160, 36, s.caption, kLabelFont, 24,
              theme::kCardMuted);
    }
}

}  // namespace content::dialog
