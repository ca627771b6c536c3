#include "content/WheelTemplates.h"

#include "content/Theme.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/DrawLine.h"
#include "board/PanObject.h"
#include "board/TextPreview.h"
#include "core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {
using namespace engine;

namespace {
using theme::kCoral;
using theme::kLetterFont;
constexpr Color kInk = theme::kLetterInk;

constexpr float kWheelScale = kWheelLetterRadiusPx / board::PanObject::RADIUS;
constexpr float kPlateLocal = kWheelPlatePx / kWheelScale;
// A letter disc drawn 124 design px wide (the disc itself 53 px in radius), inside the plate's rim.
constexpr float kLetterPx = 124;
constexpr float kLetterLocal = kLetterPx / kWheelScale;
// The configured letter size (14 by default) is in the disc's own units; the label doubles it so the
// letter fills about 40 % of the disc.
constexpr float kLabelScale = 2.0f;
// The disc's face centre sits 3 px (of 140) above the picture's centre.
constexpr float kFaceOffset = 3.0f / 140.0f * kLetterLocal;

constexpr float kPreviewWidth = 400, kPreviewHeight = 100;

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A node placed by its centre, in design pixels from the parent's top-left corner (y down).
RectTransform* Node(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = CreateObject<RectTransform>(name, parent);
    RectTransform* rt = Rect(go);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, -y});
    return rt;
}

// A node centred on its parent's centre.
RectTransform* Centred(const std::string& name, Transform* parent, float w, float h) {
    RectTransform* rt = Rect(CreateObject<RectTransform>(name, parent));
    rt->SetSizeDelta({w, h});
    return rt;
}

GameObject* BuildLetter(Transform* parent) {
    RectTransform* root = Centred("Letter", parent, kLetterLocal, kLetterLocal);
    auto* letter = root->gameObject()->AddComponent<board::WheelLetter>();

    RectTransform* faceRt = Centred("Face", root, kLetterLocal, kLetterLocal);
    faceRt->SetAnchoredPosition({0, -kFaceOffset});
    auto* face = faceRt->gameObject()->AddComponent<Image>();
    face->sprite = Sprite::Load("game/letter_face.svg");
    face->raycastTarget = false;

    RectTransform* labelRt = Centred("Label", root, kLetterLocal / kLabelScale, kLetterLocal / kLabelScale);
    labelRt->SetLocalScale(kLabelScale);
    auto* text = labelRt->gameObject()->AddComponent<Text>();
    text->font = kLetterFont;
    text->fontSize = 14;
    text->color = kInk;
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;

    letter->text = text;
    letter->face = face;
    letter->normalFace = face->sprite;
    letter->selectedFace = Sprite::Load(core::accessibility::SafeArt("game/letter_face_selected.svg"));
    letter->normalInk = kInk;
    letter->selectedInk = Color::White();
    return root->gameObject();
}
}  // namespace

void RegisterWheelSortingLayer() {
    std::vector<std::string> names = SortingLayers::Names();
    if (std::find(names.begin(), names.end(), board::DrawLine::kSortingLayer) != names.end()) return;
    auto at = std::find(names.begin(), names.end(), "Default");
    names.insert(at == names.end() ? names.end() : at + 1, board::DrawLine::kSortingLayer);
    SortingLayers::Set(std::move(names));
}

void RegisterWheelTemplates() {
    RegisterWheelSortingLayer();
    Templates::Register(board::PanObject::kLetterTemplate, BuildLetter);
}

GameObject* BuildWheel(Transform* parent) {
    RegisterWheelTemplates();
    RectTransform* pan = Node("ZX_Pan", parent, 360, 972, kPlateLocal, kPlateLocal);
    pan->SetLocalScale(kWheelScale);

    RectTransform* plate = Centred("Plate", pan, kPlateLocal, kPlateLocal);
    auto* image = plate->gameObject()->AddComponent<Image>();
    image->sprite = Sprite::Load("game/wheel.svg");
    image->preserveAspect = true;
    image->raycastTarget = false;

    // The letters draw in their own canvas above the swipe line, so the line runs under the discs.
    RectTransform* center = Centred("CenterPoint", pan, 0, 0);
    auto* letters = center->gameObject()->AddComponent<Canvas>();
    letters->overrideSorting = true;
    letters->sortingLayerName = board::DrawLine::kSortingLayer;
    letters->sortingOrder = 1;
    return pan->gameObject();
}

GameObject* BuildTextPreview(Transform* parent) {
    RectTransform* root = Node("TextPreview", parent, 360, 648, kPreviewWidth, kPreviewHeight);
    RectTransform* contentRt = Centred("Content", root, kPreviewWidth, kPreviewHeight);
    auto* group = contentRt->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;

    const SpriteBorder border{50, 0, 50, 0};
    const char* pictures[5] = {"game/preview_default.svg", "game/preview_answer.svg", "game/preview_wrong.svg",
                               "game/preview_exist.svg", "game/preview_valid.svg"};

    RectTransform* background = Centred("BackImage", contentRt, kPreviewWidth, kPreviewHeight);
    auto* back = background->gameObject()->AddComponent<Image>();
    back->type = Image::Type::Sliced;
    back->raycastTarget = false;

    // The plate's face is its upper 92 px; the word sits on it.
    RectTransform* textRt = Centred("Text", contentRt, 640, kPreviewHeight);
    textRt->SetAnchoredPosition({0, 3});
    auto* text = textRt->gameObject()->AddComponent<Text>();
    text->font = kLetterFont;
    text->fontSize = 54;
    text->color = Color::White();
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    text->shadowColor = Color(0.16f, 0.08f, 0.32f, 0.35f);
    text->shadowOffset = {0, -3};

    auto* preview = root->gameObject()->AddComponent<board::TextPreview>();
    preview->content = group;
    preview->backgroundRT = background;
    preview->textRT = textRt;
    preview->text = text;
    preview->BackImage = back;
    // The verdict plates take the colour-blind-safe palette when it is on; the spelling plate stays violet.
    for (int i = 0; i < 5; ++i)
        preview->sprites[i] =
            Sprite::Load(i == 0 ? std::string(pictures[0]) : core::accessibility::SafeArt(pictures[i]))
                .WithBorder(border);
    back->sprite = preview->sprites[0];
    contentRt->gameObject()->SetActive(false);
    return root->gameObject();
}

GameObject* BuildLineDrawer(Transform* parent) {
    RegisterWheelSortingLayer();
    GameObject* go = CreateObject("LineDrawer", parent);
    // A soft cream halo under a coral core: reads as one thick, rounded stroke on the night sky.
    GameObject* glowGo = CreateObject("Glow", go->transform());
    auto* glow = glowGo->AddComponent<LineRenderer>();
    glow->sortingLayerName = board::DrawLine::kSortingLayer;
    glow->sortingOrder = -1;
    glow->startWidth = 0.40f;
    glow->endWidth = 0.34f;
    glow->startColor = Color::Hex(0xffd2c2, 0.30f);
    glow->endColor = Color::Hex(0xfffbf1, 0.22f);

    auto* line = go->AddComponent<LineRenderer>();
    line->sortingLayerName = board::DrawLine::kSortingLayer;
    line->sortingOrder = 0;
    line->startWidth = 0.24f;
    line->endWidth = 0.19f;
    if (core::accessibility::ColourSafe()) {
        // The selected letters' blue of the colour-blind-safe palette.
        line->startColor = Color::Hex(0x3a98d8, 0.9f);
        line->endColor = Color::Hex(0x8cc8f0, 0.85f);
    } else {
        line->startColor = Color(kCoral.r, kCoral.g, kCoral.b, 0.9f);
        line->endColor = Color::Hex(0xffa38f, 0.85f);
    }
    return go;
}

Button* BuildShuffleButton(Transform* parent) {
    RectTransform* rt = Node("ShuffleButton", parent, 76, 1196, 120, 120);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = Sprite::Load("game/button_shuffle.svg");
    return rt->gameObject()->AddComponent<Button>();
}

}  // namespace content
