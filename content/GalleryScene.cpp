#include "content/GalleryScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/UiBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tween/Path.h"
#include "tween/Tween.h"

namespace content {
using namespace engine;

using namespace content::ui;

namespace {
const std::string kScriptFont = "fonts/DejaVuSans.ttf";  // Arabic and Hebrew glyphs

constexpr Color kInk = Color::Hex(0x4a3d7a);
constexpr Color kSoftInk = Color::Hex(0x8a80ad);
constexpr Color kShadow = Color(0.16f, 0.08f, 0.32f, 0.35f);

// A cream card with its section title; children are placed from its top-left corner.
RectTransform* Card(Transform* parent, const std::string& name, const std::string& title, float top,
                    float height) {
    // The caller gives the top edge and Node wants the centre. The buttons card, top 124 and
    // height 196, is centred at 222 and ends at 320, which leaves 12 before the next card at 332.
    // A change in height means moving the cards below it.
    RectTransform* card = Node(name, parent, 360, top + height / 2, 688, height);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Title", 344, 36, 632, 40, title, kTitleFont, 26, kInk, TextAnchor::MiddleLeft);
    return card;
}

std::string ButtonSprite(const std::string& colour, bool pressed) {
    return "ui/button_" + colour + (pressed ? "_pressed" : "") + ".svg";
}

Button* MakeButton(Transform* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& colour, const std::string& label, float fontSize = 32) {
    const SpriteBorder border{44, 40, 44, 40};
    RectTransform* rt = Node(name, parent, x, y, w, h);
    AddImage(rt, ButtonSprite(colour, false), border);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedSprite = Sprite::Load(ButtonSprite(colour, true)).WithBorder(border);
    // All three pictures share one border, so the button keeps its outline when its state changes.
    button->disabledSprite = Sprite::Load(ButtonSprite("grey", false)).WithBorder(border);
    button->disabledColor = Color::White();  // the grey sprite is the disabled look
    Text* t =
        Label(rt, "Label", w / 2, h / 2 - 6, w - 24, h - 24, label, kTitleFont, fontSize, Color::White());
    t->shadowColor = kShadow;
    t->shadowOffset = {0, -2};
    return button;
}

void BuildButtons(Transform* canvas) {
    RectTransform* card = Card(canvas, "Buttons", "Buttons", 124, 196);
    const char* caption[] = {"normal", "pressed", "disabled"};
    MakeButton(card, "Play", 124, 106, 200, 88, "green", "Play");
    // The pressed look is forced, so it can be seen without a pointer held on the button.
    MakeButton(card, "Pressed", 344, 106, 200, 88, "blue", "Hint")->ForceState(Button::State::Pressed);
    Button* locked = MakeButton(card, "Locked", 564, 106, 200, 88, "orange", "Shop");
    locked->interactable = false;
    // The step of 220 matches the buttons above, giving centres at 124, 344 and 564. The caption
    // serves as the object's name too.
    for (int i = 0; i < 3; ++i)
        Label(card, caption[i], 124 + 220.0f * i, 160, 200, 28, caption[i], kBodyFont, 18, kSoftInk);
}

std::shared_ptr<const AnimatorController> PulseController() {
    static const std::shared_ptr<const AnimatorController> kController = [] {
        auto clip = std::make_shared<AnimationClip>("pulse", true);
        clip->Scale({{0, 1.0f}, {0.35f, 1.18f, Ease::OutQuad}, {0.8f, 1.0f, Ease::InOutQuad}});
        auto c = std::make_shared<AnimatorController>("Pulse");
        c->AddState("Beat", clip);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return kController;
}

void BuildImages(Transform* canvas) {
    RectTransform* card = Card(canvas, "Images", "Images: 9-slice, fill, tint", 332, 226);
    // One sliced sprite at three widths: the rounded ends never stretch.
    const float widths[] = {92, 152, 232};
    const char* names[] = {"S", "M", "Wide"};
    float x = 24;
    // x holds the left edge of the next slice, and half the width is added to get its centre. The
    // first is centred at 24 + 46 = 70, then x moves on by 92 + 16 to 132, which puts the second
    // at 208.
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt =
            Node(std::string("Slice") + names[i], card, x + widths[i] / 2, 100, widths[i], 76);
        AddImage(rt, "ui/button_pink.svg", {44, 40, 44, 40});
        Text* t = Label(rt, "Label", widths[i] / 2, 32, widths[i] - 20, 40, names[i], kTitleFont, 28,
                        Color::White());
        t->shadowColor = kShadow;
        x += widths[i] + 16;
    }
    // Tinted copies of one white heart; the first beats (animator).
    const Color tints[] = {Color::Hex(0xff5a7a), Color::Hex(0x9b7bff), Color::Hex(0x8a80ad, 0.45f)};
    for (int i = 0; i < 3; ++i) {
        RectTransform* heart = Node("Heart" + std::to_string(i), card, 550 + 46.0f * i, 98, 42, 42);
        // The picture is white, so the tint alone decides the colour, and the third tint's alpha
        // of 0.45 also makes that heart translucent.
        AddImage(heart, "ui/heart.svg")->color = tints[i];
        if (i == 0) heart->gameObject()->AddComponent<Animator>(PulseController());
    }
    // Horizontal fill on a sliced bar.
    RectTransform* track = Node("Progress", card, 214, 186, 380, 40);
    AddImage(track, "ui/bar_track.svg", {20, 20, 20, 20});
    RectTransform* fill = Node("Fill", track, 190, 20, 380, 40);
    Image* bar = AddImage(fill, "ui/bar_fill.svg", {20, 20, 20, 20});
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The rectangle stays 380 wide and the amount picks the part that is drawn, here 247. The "650
    // / 1000" label is separate text and must be changed along with it.
    bar->fillAmount = 0.65f;
    Text* amount = Label(track, "Amount", 190, 18, 360, 36, "650 / 1000", kTitleFont, 22, Color::White());
    amount->shadowColor = kShadow;
    amount->shadowOffset = {0, -2};
    // Radial fill: a timer running down from the top, clockwise.
    RectTransform* timer = Node("Timer", card, 470, 178, 92, 92);
    AddImage(timer, "ui/timer_track.svg");
    Image* ring = AddImage(Node("Ring", timer, 46, 46, 86, 86), "ui/timer_fill.svg");
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    // Leaves 252 of the 360 degrees drawn.
    ring->fillAmount = 0.7f;
    // Made after the ring, so it covers the ring's middle. A cap of 58 on a ring of 86 leaves a
    // visible band 14 wide.
    RectTransform* cap = Node("Cap", timer, 46, 46, 58, 58);
    AddImage(cap, "ui/timer_cap.svg");
    Label(cap, "Seconds", 29, 28, 58, 40, "7s", kTitleFont, 24, kInk);
    // A counter: icon and amount.
    AddImage(Node("Coin", card, 560, 184, 44, 44), "ui/coin.svg");
    Label(card, "Coins", 626, 184, 84, 40, "1,250", kTitleFont, 26, kInk, TextAnchor::MiddleLeft);
}

void BuildTexts(Transform* canvas) {
    RectTransform* card = Card(canvas, "Texts", "Text: two faces, wrapping, right-to-left", 570, 222);
    Label(card, "Display", 344, 78, 632, 44, "Quicksand for letters & titles", kTitleFont, 32, kInk,
          TextAnchor::MiddleLeft);
    Label(card, "Body", 344, 126, 632, 54,
          "Open Sans carries the longer texts: hints, rules and messages. Lines wrap to the width of their "
          "box.",
          kBodyFont, 19, Color::Hex(0x5c5480), TextAnchor::UpperLeft);
    Text* outlined = Label(card, "Outline", 150, 176, 252, 40, "OUTLINE", kTitleFont, 32, Color::White(),
                           TextAnchor::MiddleLeft);
    outlined->outlineWidth = 3;
    outlined->outlineColor = Color::Hex(0x6a4fd0);
    Text* rtl = Label(card, "RightToLeft", 498, 176, 316, 40,
                      "\xD8\xA7\xD9\x84\xD9\x83\xD9\x84\xD9\x85\xD8\xA7\xD8\xAA "
                      "\xD8\xA7\xD9\x84\xD9\x85\xD8\xAA\xD9\x82\xD8\xA7\xD8\xB7\xD8\xB9\xD8\xA9",
                      kScriptFont, 28, kInk, TextAnchor::MiddleRight);
    // Joined right-to-left writing needs the direction and the script set as well as a font that
    // has the glyphs; the title and body faces are not used for this line.
    rtl->rightToLeft = true;
    rtl->script = "Arab";
}

void BuildScrollAndLayout(Transform* canvas) {
    RectTransform* card = Card(canvas, "Lists", "Scroll view & layout groups", 804, 250);
    // A clipped, scrollable list laid out by a vertical group that sizes its content.
    RectTransform* view = Node("Scroll", card, 184, 148, 320, 160);
    AddImage(view, "ui/well.svg", {28, 28, 28, 28});
    // Cuts the rows at the edge of the view. Without it, rows scrolled out of the list would be
    // drawn over the rest of the card.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* contentGo = CreateObject<RectTransform>("Content", view);
    auto* content = static_cast<RectTransform*>(contentGo->transform());
    // The content is as wide as the view and hangs from its top edge. With the pivot at the top as
    // well, added height extends it downwards and the first row stays in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 70});  // scrolled a little: rows are cut by the viewport
    // Ten rows of 46, nine gaps of 6 and the padding of 20 make 534 of content in a view of 160.
    // Scrolled by 70, the view shows 70 to 230, which cuts through the second and the fifth row.
    auto* list = contentGo->AddComponent<VerticalLayoutGroup>();
    list->padding = {10, 10, 10, 10};
    list->spacing = 6;
    list->childControlWidth = true;
    list->childForceExpandWidth = true;
    auto* fitter = contentGo->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    const char* players[] = {"Mia", "Leo", "Ava", "Noah", "Zoe", "Eli", "Ivy", "Max", "Lia", "Sam"};
    // The count is written apart from the names, so change both together. Scores drop by 735 per
    // row, from 9420 to 2805, which keeps them in step with the ranks.
    for (int i = 0; i < 10; ++i) {
        // Position and width are only starting values, since the group places the rows and
        // stretches them to 300, the view less its padding. The children are laid out for that
        // width: the coin ends at 293.
        RectTransform* row = Node(std::string("Row") + players[i], content, 0, 0, 100, 46);
        AddImage(row, i < 3 ? "ui/row_gold.svg" : "ui/row.svg", {22, 22, 22, 22});
        Label(row, "Rank", 26, 23, 36, 40, std::to_string(i + 1), kTitleFont, 22, kSoftInk);
        Label(row, "Name", 118, 23, 130, 40, players[i], kLabelFont, 22, kInk, TextAnchor::MiddleLeft);
        Label(row, "Score", 204, 23, 120, 40, std::to_string(9420 - i * 735), kTitleFont, 20, kInk,
              TextAnchor::MiddleRight);
        AddImage(Node("Coin", row, 280, 23, 26, 26), "ui/coin.svg");
    }
    // A row of letter tiles.
    RectTransform* word = Node("Word", card, 512, 96, 288, 58);
    // Five tiles of 52 with four gaps of 6 take 284 of the 288 available, so a sixth letter would
    // not fit at this size.
    auto* row = word->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childAlignment = TextAnchor::MiddleCenter;
    for (char letter : std::string("WORDS")) {
        RectTransform* tile = Node(std::string("Tile") + letter, word, 0, 0, 52, 54);
        AddImage(tile, "ui/tile.svg");
        Label(tile, "Letter", 26, 25, 52, 50, std::string(1, letter), kTitleFont, 32, kInk);
    }
    // A grid of level buttons, the last one locked.
    RectTransform* levels = Node("Levels", card, 512, 186, 288, 112);
    // Four columns take 4 * 52 + 3 * 8 = 232 of the 288 width and are centred in it. Eight levels
    // make two rows, which fill the height of 112 exactly.
    auto* grid = levels->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {52, 52};
    grid->spacing = {8, 8};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 8; ++i) {
        RectTransform* level = Node("Level" + std::to_string(i + 1), levels, 0, 0, 52, 52);
        AddImage(level, "ui/level.svg");
        auto* button = level->gameObject()->AddComponent<Button>();
        // The locked level gets a padlock, and the continue skips its number and stars.
        if (i == 7) {
            button->interactable = false;
            button->disabledColor = Color::Hex(0xb9b3d1);
            AddImage(Node("Lock", level, 26, 25, 30, 30), "ui/lock.svg");
            continue;
        }
        Text* n =
            Label(level, "Number", 26, 22, 48, 36, std::to_string(i + 1), kTitleFont, 24, Color::White());
        n->shadowColor = kShadow;
        n->shadowOffset = {0, -2};
        // The number of full stars runs 3, 2, 1 and then starts again: level 1 has i = 0 and gets
        // three, level 3 has i = 2 and gets one, level 4 gets three once more.
        for (int s = 0; s < 3; ++s)
            AddImage(Node("Star", level, 14 + 12.0f * s, 44, 14, 14),
                     s < 3 - i % 3 ? "ui/star.svg" : "ui/star_empty.svg");
    }
}

InputField* MakeField(Transform* parent, const std::string& name, float x, float y, const std::string& hint) {
    RectTransform* rt = Node(name, parent, x, y, 320, 56);
    AddImage(rt, "ui/input.svg", {26, 26, 26, 26});
    auto* field = rt->gameObject()->AddComponent<InputField>();
    // The hint and the typed text use the same box, size and alignment, so the text appears
    // exactly where the hint was. The width of 284 leaves 18 free at either side of the field.
    Text* placeholder = Label(rt, "Placeholder", 160, 28, 284, 40, hint, kBodyFont, 20, Color::Hex(0xa69fc4),
                              TextAnchor::MiddleLeft);
    placeholder->italic = true;
    Text* text = Label(rt, "Text", 160, 28, 284, 40, "", kBodyFont, 20, kInk, TextAnchor::MiddleLeft);
    // The field works on these two labels, so both have to exist before they are assigned here.
    field->textComponent = text;
    field->placeholder = placeholder;
    field->contentType = InputField::ContentType::EmailAddress;
    field->characterLimit = 32;
    return field;
}

// For objects that are not on a canvas: turns a point in design pixels into the world position
// that lies under it.
Vec3 DesignToWorld(float x, float y) {
    return Camera::DesignToWorld({x, y});
}

void BuildInputAndLines(Transform* canvas) {
    RectTransform* card = Card(canvas, "Inputs", "Input, lines & sprites", 1066, 202);
    MakeField(card, "Email", 184, 86, "Your e-mail");
    InputField* filled = MakeField(card, "Filled", 184, 150, "Your e-mail");
    filled->SetText("crumbix@play.fun");
    // Gives this field the focus, so the card shows an empty field next to one being edited.
    filled->ActivateInputField();

    // A letter wheel whose letters sit in a nested canvas drawn above the swipe line.
    RectTransform* wheel = Node("Wheel", card, 508, 112, 150, 150);
    AddImage(wheel, "ui/wheel.svg")->preserveAspect = true;
    RectTransform* lettersRt = Node("Letters", wheel, 75, 75, 150, 150);
    auto* letters = lettersRt->gameObject()->AddComponent<Canvas>();
    // The order of 2 lifts the letters over the swipe line, which has 1. Without a canvas of their
    // own they would be drawn together with the wheel, beneath the line.
    letters->overrideSorting = true;
    letters->sortingOrder = 2;
    const std::string word = "CRUMB";
    // Collects the world positions of the first four letters. The line is not a child of the
    // wheel, so the offsets below repeat the layout by hand: 433 is 508 - 75 and 37 is 112 - 75.
    // The first letter lands at design point (524, 1128). Moving the card or the wheel means
    // changing these numbers too.
    std::vector<Vec3> line;
    for (size_t i = 0; i < word.size(); ++i) {
        // Starts at the top and subtracts a fifth of a turn per letter, so the word reads
        // clockwise. The sine is subtracted below because y grows downwards: letter 0 is at (75,
        // 25) and letter 1 at about (122.6, 59.5).
        const float a = kPi / 2 - 2 * kPi * float(i) / float(word.size());
        const float lx = 75 + 50 * std::cos(a), ly = 75 - 50 * std::sin(a);
        Label(lettersRt, std::string("Letter") + word[i], lx, ly, 44, 44, std::string(1, word[i]), kTitleFont,
              30, kInk);
        // Card top-left in design pixels: (16, 1066); the wheel's top-left inside it: (433, 37).
        if (i < 4) line.push_back(DesignToWorld(16 + 433 + lx, 1066 + 37 + ly));
    }
    GameObject* swipe = CreateObject("SwipeLine");
    auto* lr = swipe->AddComponent<LineRenderer>();
    // A Catmull-Rom curve passes through its control points, so the smoothed line still crosses
    // the letters.
    lr->SetPositions(tween::CatmullRom(line, 8));
    lr->startWidth = 0.16f;
    lr->endWidth = 0.12f;
    lr->startColor = Color::Hex(0xffb23e, 0.95f);
    lr->endColor = Color::Hex(0xff7a3d, 0.95f);
    lr->sortingOrder = 1;

    // World-space sprites: rotated, scaled and translucent coins, and one flying along an arc.
    struct Deco {
        const char* sprite;
        float x, y, scale, rotation, alpha;
    };
    const Deco decos[] = {{"ui/coin.svg", 628, 1128, 0.9f, 18, 1},
                          {"ui/coin.svg", 664, 1180, 0.6f, -24, 0.7f},
                          {"ui/sparkle.svg", 612, 1096, 0.5f, 0, 0.9f},
                          {"ui/star.svg", 660, 1232, 0.45f, 12, 1}};
    for (const Deco& d : decos) {
        GameObject* go = CreateObject("Sprite");
        go->transform()->SetPosition(DesignToWorld(d.x, d.y));
        go->transform()->SetLocalScale(d.scale);
        go->transform()->SetLocalRotation(d.rotation);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(d.sprite);
        // Only the alpha is changed; the other colour channels keep the renderer's defaults.
        sr->color.a = d.alpha;
        // Above the line at 1 and the letters at 2.
        sr->sortingOrder = 3;
    }
    GameObject* flyer = CreateObject("FlyingCoin");
    flyer->transform()->SetLocalScale(0.7f);
    auto* coin = flyer->AddComponent<SpriteRenderer>();
    coin->sprite = Sprite::Load("ui/coin.svg");
    coin->sortingOrder = 3;
    // Two tweens share this object without clashing, because one moves it and the other turns it.
    // The coin flies the arc in 1.6 seconds and comes back the same way, without end.
    tween::MoveAlong(flyer->transform(),
                     tween::ArcPath(DesignToWorld(372, 1252), DesignToWorld(620, 1128), 0.9f), 1.6f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, tween::LoopType::Yoyo);
    // A full turn ends at the angle it began with, and the linear ease keeps the speed constant,
    // so the spin shows no seam between loops.
    tween::RotateBy(flyer->transform(), 360, 1.6f).SetEase(Ease::Linear).SetLoops(-1);
}
}  // namespace

void BuildGalleryScene() {
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color::Hex(0x1d1a45);

    GameObject* canvasGo = CreateObject<RectTransform>("Gallery");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    // Created before the header and the cards, so it is drawn behind them.
    auto* bg = static_cast<RectTransform*>(CreateObject<RectTransform>("Background", canvas)->transform());
    bg->Stretch();
    bg->gameObject()->AddComponent<Image>()->sprite = Sprite::Load("ui/background.svg");

    RectTransform* banner = Node("Header", canvas, 360, 64, 520, 104);
    AddImage(banner, "ui/banner.svg", {56, 52, 56, 52});
    Text* title = Label(banner, "Title", 260, 46, 480, 64, "UI Kit Gallery", kTitleFont, 44, Color::White());
    title->shadowColor = Color(0.45f, 0.08f, 0.2f, 0.45f);

    BuildButtons(canvas);
    BuildImages(canvas);
    BuildTexts(canvas);
    BuildScrollAndLayout(canvas);
    BuildInputAndLines(canvas);
}

void RegisterGalleryScene() {
    // Only hands over the builder; the objects are made when the scene manager calls it.
    SceneManager::Register(kGallerySceneIndex, "gallery", BuildGalleryScene);
}

}  // namespace content
