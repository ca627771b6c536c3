#include "content/BoardTemplates.h"

#include "content/Theme.h"

#include <memory>

#include "board/Cell.h"
#include "board/Compliment.h"
#include "board/LineWord.h"
#include "board/SceneTemplateHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CRotate.h"

namespace content {
using namespace engine;

namespace {
using theme::kLetterFont;
using theme::kLetterInk;

RectTransform* Rect(GameObject* go) {
    // The unchecked cast holds only for objects created with a RectTransform, as MakeRect does.
    return static_cast<RectTransform*>(go->transform());
}

GameObject* MakeRect(const char* name, Transform* parent, Vec2 size) {
    GameObject* go = CreateObject<RectTransform>(name, parent);
    Rect(go)->SetSizeDelta(size);
    return go;
}

Image* AddImage(GameObject* go, const char* sprite) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    // Art ignores touches, so it cannot take a press meant for the line's plate.
    img->raycastTarget = false;
    return img;
}

GameObject* BuildCell(Transform* parent) {
    // Drawn for a 100-px square; cells stay square, so the art scales without slicing.
    GameObject* cell = MakeRect("Cell", parent, {100, 100});
    AddImage(cell, "game/cell_hidden.svg");

    // Tile and text are both children of the letter, so they fly and pop as one while the hidden
    // face stays in the cell.
    GameObject* letter = MakeRect("LetterText", cell->transform(), {100, 100});
    GameObject* tile = MakeRect("Tile", letter->transform(), {0, 0});
    // The zero size is only a start: stretching ties the tile to the letter's rectangle, so it
    // follows when the cell resizes the letter.
    Rect(tile)->Stretch();
    AddImage(tile, "game/cell_shown.svg");

    // Laid out for a 130-px cell; the cell scales it to its own size. The tile's face is its top
    // 87 %, so the letter sits a little above the middle.
    const float ref = board::Cell::kTextReferenceSize;
    GameObject* label = MakeRect("Text", letter->transform(), {ref, ref});
    // With a reference of 130 the letter sits 6.5 px above the middle, and its font size is 85.8.
    Rect(label)->SetAnchoredPosition({0, 0.05f * ref});
    auto* text = label->AddComponent<Text>();
    text->font = kLetterFont;
    text->fontSize = 0.66f * ref;
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    text->color = kLetterInk;
    // A new cell shows only its hidden face until ShowText switches the letter on.
    letter->SetActive(false);

    auto* c = cell->AddComponent<board::Cell>();
    c->letterText = Rect(letter);
    c->text = text;
    return cell;
}

GameObject* BuildLine(Transform* parent) {
    GameObject* line = MakeRect("LineWord", parent, {100, 100});
    // A found answer is pressed for its meaning: a clear plate over the whole line takes the press.
    line->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    line->AddComponent<Button>();
    line->AddComponent<board::LineWord>();
    return line;
}

std::shared_ptr<AnimatorController> PraiseController() {
    static const std::shared_ptr<AnimatorController> kController = [] {
        auto idle = std::make_shared<AnimationClip>("Idle");
        idle->Alpha({{0, 0.0f}}).Scale({{0, 0.6f}});
        auto show = std::make_shared<AnimationClip>("show");
        show->Scale({{0, 0.4f},
                     {0.3f, 1.08f, Ease::OutBack},
                     {0.45f, 1.0f, Ease::InOutQuad},
                     {1.35f, 1.0f},
                     {1.7f, 1.12f, Ease::InQuad}})
            .Alpha({{0, 0.0f}, {0.15f, 1.0f}, {1.35f, 1.0f}, {1.7f, 0.0f, Ease::InQuad}})
            .PositionOffset(
                {{0, Vec3{0, -30, 0}}, {0.3f, Vec3{0, 0, 0}, Ease::OutBack}, {1.7f, Vec3{0, 24, 0}}});
        auto c = std::make_shared<AnimatorController>("Praise");
        c->AddTrigger("show").AddState("Idle", idle).AddState("show", show);
        c->AddTransition("Idle", "show").IfTrigger("show");
        c->AddTransition("show", "Idle").ExitTime(1);
        return c;
    }();
    return kController;
}
}  // namespace

void RegisterBoardTemplates() {
    // Register before any level is loaded: without the line template, WordRegion builds bare lines
    // that have no button. The keys are the default names, so a holder with other names needs its
    // own entries.
    Templates::Register(board::SceneTemplateHolder::kCellTemplate, BuildCell);
    Templates::Register(board::SceneTemplateHolder::kLineWordTemplate, BuildLine);
}

GameObject* BuildBoard(Transform* parent, Vec2 sizeDesignPx) {
    // Only the sized rectangle is made here; it carries no WordRegion component yet.
    return MakeRect("WordRegion", parent, sizeDesignPx);
}

GameObject* BuildCompliment(Transform* parent) {
    GameObject* root = MakeRect("Compliment", parent, {600, 360});
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The overlay lies over the board, so it must let touches through even while it is visible.
    group->blocksRaycasts = false;
    group->interactable = false;

    // Created before the picture, so the rays are drawn behind it.
    GameObject* rays = MakeRect("Rays", root->transform(), {560, 560});
    AddImage(rays, "game/light_rays.svg")->color = Color(1, 1, 1, 0.55f);
    rays->AddComponent<presentation::CRotate>()->speed = -30;

    GameObject* picture = MakeRect("Picture", root->transform(), {600, 240});
    auto* image = AddImage(picture, "game/praise_ribbon.svg");

    struct SparkleAt {
        Vec2 pos;
        float size;
    };
    for (const SparkleAt s : {SparkleAt{{-250, 120}, 56}, SparkleAt{{262, 96}, 44},
                              SparkleAt{{-210, -118}, 36}, SparkleAt{{236, -112}, 52}}) {
        GameObject* sparkle = MakeRect("Sparkle", root->transform(), {s.size, s.size});
        Rect(sparkle)->SetAnchoredPosition(s.pos);
        AddImage(sparkle, "game/sparkle.svg");
    }

    // Placed under the picture, so the word offsets below are measured from the picture's centre.
    GameObject* word = MakeRect("Word", picture->transform(), {520, 90});
    auto* text = word->AddComponent<Text>();
    text->font = kLetterFont;
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    text->color = Color::White();
    text->outlineWidth = 2.5f;
    text->outlineColor = Color::Hex(0x3a286e, 0.55f);
    text->shadowColor = Color::Hex(0x1b1240, 0.35f);
    text->shadowOffset = {0, -4};
    text->text = "Great!";

    auto* anim = root->AddComponent<Animator>(PraiseController());
    // The clips' alpha keys drive the whole group, so rays, ribbon, sparkles and word fade
    // together.
    anim->SetFadeTarget(group);

    auto* praise = root->AddComponent<board::Compliment>();
    praise->anim = anim;
    praise->sRenderer = image;
    praise->wordText = text;
    // Word centres from the art, measured from each picture's centre (y up).
    praise->sprites = {Sprite::Load("game/praise_ribbon.svg"), Sprite::Load("game/praise_burst.svg"),
                       Sprite::Load("game/praise_badge.svg")};
    // Entries pair with sprites by index, so both lists must change together. The first word sits
    // 8 px above its picture's centre, the second on it and the third 38 px below.
    praise->wordOffsets = {{0, 120 - 112}, {0, 0}, {0, 130 - 168}};
    praise->words = {"Great!", "Awesome!", "Excellent!", "Amazing!", "Brilliant!", "Fantastic!"};
    return root;
}

GameObject* BuildFlyLayer(Transform* canvas) {
    GameObject* layer = CreateObject<RectTransform>("TextFly", canvas);
    Rect(layer)->Stretch();
    // The last sibling is drawn on top, but only over what the canvas holds at this moment.
    // Content added later would cover the flying letters, so build this layer last.
    layer->transform()->SetAsLastSibling();
    return layer;
}

}  // namespace content
