#include "core/BoardLayout.h"
#include "content/GameScene.h"
#include "content/SceneShell.h"
#include "content/SceneryArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/BoardTemplates.h"
#include "content/ErrorScene.h"
#include "content/GameMaster.h"
#include "content/CashTemplates.h"
#include "content/DailyScene.h"
#include "content/HeaderTemplate.h"
#include "content/Layers.h"
#include "content/ScreenCover.h"
#include "content/UiBuild.h"
#include "content/WheelTemplates.h"
#include "content/WideLayout.h"
#include "board/DrawLine.h"
#include "board/ExtraWord.h"
#include "content/DialogBuild.h"
#include "board/GameManager.h"
#include "core/Progression.h"
#include "core/Const.h"
#include "core/Global.h"
#include "board/PanObject.h"
#include "core/Utils.h"
#include "board/WordRegion.h"
#include "board/Compliment.h"
#include "board/SceneTemplateHolder.h"
#include "board/TextPreview.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/services/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"
#include "presentation/CRotate.h"
#include "presentation/SoundManager.h"
#include "tween/Tween.h"
#include "ui/Utils.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
using theme::kCream;

// The wheel's centre (design pixels from the top) and the praise's size over it.
constexpr float kWheelCentreY = 972;
constexpr float kPraiseScale = 0.72f;
constexpr float kGlowTurn = -40;  // degrees per second

// A wide window: the board on the left under the header, the wheel with its buttons on the right.
constexpr float kWideBoardX = 460, kWideBoardY = 514, kWideBoardScale = 1.25f;
constexpr float kWideWheelX = 1235, kWideWheelY = 560;


// What the layout placed for the puzzle's components, handed to them once everything is built.
struct GameParts {
    Ref<Text> levelText;
    Ref<GameObject> ZX_Pan;
    Ref<Transform> ZX_CenterPoint;
    Ref<GameObject> ZX_TextPreview;
    Ref<Transform> flyLayer;  // above all scene content: found letters and words
    Ref<GameObject> ZX_Compliment;
    Ref<GameObject> ZX_WordRegion;
    Ref<Button> ZX_Shuffle;
    Ref<Button> ZX_Hint;
    Ref<GameObject> ZX_LineDrawer;
    // Bonus words: the jar button, the handler's object, the repeat message, the flight's ends,
    // the flash and the glow (which turns slowly while a claim is due).
    Ref<Button> ZX_ExtraWord;
    Ref<GameObject> ZX_ExtraWords;
    Ref<GameObject> ZX_LightOpen;
    Ref<GameObject> existMessage;
    Ref<Transform> beginPoint, endPoint;
    Ref<GameObject> lightEffect, lightOpenEffect;
};

Button* RoundButton(Transform* parent, const std::string& name, float x, float y, float size, const std::string& sprite) {
    RectTransform* rt = Node(name, parent, x, y, size, size);
    AddImage(rt, sprite)->preserveAspect = true;
    return rt->gameObject()->AddComponent<Button>();
}

// The header with the level label on a soft plate in its middle.
GameObject* BuildSceneHeader(Transform* canvas, GameScene* scene, GameParts& parts) {
    GameObject* header = BuildHeader(canvas, -1, *scene->services);
    RectTransform* plate = Node("LevelPlate", header->transform(), 360, 64, 200, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* level = Label(plate, "LevelText", 100, 32, 180, 56, "Lv", kTitleFont, 34, Color::White());
    level->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    parts.levelText = level;
    BuildCashCounter(canvas, *scene->services, 184, 64, 148);
    return header;
}

// The hint button with its two icons: the coin price, and the video tag when coins run short.
void BuildHint(Transform* canvas, GameScene* scene, GameParts& parts) {
    Button* hint = RoundButton(canvas, "HintButton", 644, 1196, 112, "game/button_hint.svg");
    parts.ZX_Hint = hint;
    RectTransform* price = Node("HintCoin", hint->transform(), 56, 118, 112, 44);
    AddImage(price, "game/hint_coin.svg")->preserveAspect = true;
    Label(price, "Price", 66, 22, 70, 36, std::to_string(core::Const::HINT_COST), kTitleFont, 24, kCream);
    scene->hintCoin = price->gameObject();
    RectTransform* video = Node("HintVideo", hint->transform(), 56, 118, 112, 44);
    AddImage(video, "game/hint_video.svg")->preserveAspect = true;
    scene->hintVideo = video->gameObject();
}

// The bonus-word jar left of the wheel with its glow and flash, and the repeat message over the
// preview.
void BuildBonus(Transform* canvas, GameParts& parts) {
    RectTransform* glow = Node("ExtraGlow", canvas, 76, 812, 190, 190);
    Image* glowImage = AddImage(glow, "game/light_rays.svg");
    glowImage->color = Color(1, 0.92f, 0.55f, 0.85f);
    glowImage->raycastTarget = false;
    parts.ZX_LightOpen = glow->gameObject();
    parts.lightOpenEffect = glow->gameObject();

    Button* jar = RoundButton(canvas, "ExtraWordButton", 76, 812, 112, "game/button_extra_words.svg");
    parts.ZX_ExtraWord = jar;
    RectTransform* flash = Node("ExtraFlash", jar->transform(), 56, 56, 170, 170);
    Image* flashImage = AddImage(flash, "game/sparkle.svg");
    flashImage->raycastTarget = false;
    flash->gameObject()->SetActive(false);
    parts.lightEffect = flash->gameObject();
    RectTransform* end = Node("ExtraEnd", jar->transform(), 56, 56, 1, 1);
    parts.endPoint = end;
    parts.beginPoint = Node("ExtraBegin", canvas, 360, 648, 1, 1);

    RectTransform* msg = Node("ExistMessage", canvas, 360, 580, 440, 64);
    AddImage(msg, "ui/toast.svg", {32, 32, 32, 32})->raycastTarget = false;
    Text* text = Label(msg, "Text", 220, 30, 420, 56, "Already found", kLabelFont, 28, kCream);
    text->raycastTarget = false;
    parts.existMessage = msg->gameObject();
    parts.ZX_ExtraWords = CreateObject("ZX_ExtraWords");
}

// Draws an object's subtree on its own sorting layer, above the canvas it sits in.
void OnLayer(GameObject* go, const char* layer, int order) {
    Canvas* c = go->GetComponent<Canvas>();
    if (!c) c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
}

// Adds the puzzle components and the scene controller once everything is built, and connects them.
void AttachPuzzle(GameScene* scene, const GameParts& p) {
    core::GameServices* services = scene->services;
    GameObject* go = scene->gameObject();
    auto* manager = go->AddComponent<board::GameManager>();
    manager->sceneName = "GameScene";
    manager->levelNameText = p.levelText;
    manager->services = services;

    auto* pan = p.ZX_Pan->AddComponent<board::PanObject>();
    pan->centerPoint = p.ZX_CenterPoint;
    pan->letterDiscRadius = content::kWheelLetterDiscLocal;
    auto* preview = p.ZX_TextPreview->GetComponent<board::TextPreview>();
    pan->textPreview = preview;
    pan->services = services;

    auto* board = p.ZX_WordRegion->AddComponent<board::WordRegion>();
    board->textPreview = preview;
    board->flyLayer = p.flyLayer;
    board->services = services;
    board->compliment = p.ZX_Compliment ? p.ZX_Compliment->GetComponent<board::Compliment>() : nullptr;
    manager->pan = pan;
    manager->board = board;

    p.ZX_Shuffle->onClick.Add(pan, [pan = Ref<board::PanObject>(pan)] {
        if (board::PanObject* p = pan.Get()) p->Shuffle();
    });
    p.ZX_Hint->onClick.Add(board, [board = Ref<board::WordRegion>(board)] {
        if (board::WordRegion* b = board.Get()) b->HintClick();
    });

    auto* line = p.ZX_LineDrawer->AddComponent<board::DrawLine>();
    line->textPreview = preview;
    line->services = services;
    line->pan = pan;
    line->board = board;
    pan->line = line;
    if (Transform* glow = p.ZX_LineDrawer->transform()->Find("Glow")) line->glowRenderer = glow->gameObject()->GetComponent<LineRenderer>();

    if (GameObject* holder = p.ZX_ExtraWords.Get()) {
        auto* extra = holder->AddComponent<board::ExtraWord>();
        extra->existMessage = p.existMessage;
        extra->beginPoint = p.beginPoint;
        extra->endPoint = p.endPoint;
        extra->lightEffect = p.lightEffect;
        extra->lightOpenEffect = p.lightOpenEffect;
        extra->flyLayer = p.flyLayer;
        extra->textPreview = preview;
        extra->flyFont = kTitleFont;
        if (services) extra->play = &services->Play();
        if (services) extra->Install(*services);
    }
    if (GameObject* glow = p.ZX_LightOpen.Get()) glow->AddComponent<presentation::CRotate>()->speed = kGlowTurn;
    if (Button* jar = p.ZX_ExtraWord.Get()) {
        core::GameServices* s = services;
        jar->onClick.Add(go, [s] {
            if (s) s->Dialogs().ShowDialog(core::DialogType::ExtraWord, core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        });
        if (services) dialog::ClickSound(jar, *services);
    }

    manager->onDailySolved.Add(go, [s = services] {
        if (s) ShowDailySolved(*s);
    });
    manager->onLevelMissing.Add([s = services](const std::string& why) {
        if (s) SetErrorMessage(*s, "Level not found", why);
        SceneManager::LoadScene(kErrorSceneIndex);
    });
    scene->RefreshHintIcons();
}

}  // namespace


// Polls each frame, so a change in coins from anywhere shows up without an event to subscribe to.
void GameScene::Update() { RefreshHintIcons(); }

void ShowDailySolved(core::GameServices& services) {
    const core::PlayState& play = services.Play();
    const int streak = play.dailyDate ? services.Daily().Streak(*play.dailyDate) : 0;
    const std::string paid = play.dailyPaid > 0 ? Cat("+", play.dailyPaid, " coins. ") : std::string("Solved again: no reward this time. ");
    const std::string text = Cat(paid, "Daily streak: ", streak, streak == 1 ? " day." : " days.");
    core::GameServices* s = &services;
    const bool shown = services.Dialogs().ShowOkDialog(
        "Daily solved", text,
        [s] {
            s->Dialogs().CloseDialog(core::DialogType::Ok);
            ::ui::Utils::LoadScene(*s, kDailySceneIndex, true);
        },
        core::DialogShow::REPLACE_CURRENT);
    if (!shown) {
        Log::Warning("GameScene: the daily card could not open; back to the daily screen");
        ::ui::Utils::LoadScene(services, kDailySceneIndex, true);
    }
}

void GameScene::RefreshHintIcons() {
    const int balance = services ? services->Play().Coins() : 0;
    if (GameObject* c = hintCoin.Get()) c->SetActive(true);
    // Strictly below the price: if a hint cost 10, a balance of 10 would hide the video tag and 9
    // would show it. Without services the balance counts as 0.
    if (GameObject* v = hintVideo.Get()) v->SetActive(balance < core::Const::HINT_COST);
}

void BuildGameScene(core::GameServices& services) {
    EnsureGameMaster(services);
    RegisterBoardTemplates();
    RegisterWheelTemplates();
    layers::Register();

    const SceneShell shell = BuildSceneShell("GameCanvas");
    Transform* canvas = shell.canvas;
    presentation::OrientationSwitch& wideLayout = *shell.wide;
    // The chapter's scenery, taller than the design area, so tall screens see more sky, not bars.
    // A daily puzzle takes the scenery of the weekday, so the week's puzzles each look their own.
    const auto& daily = services.Play().dailyDate;
    const int scenery = daily ? core::Weekday(*daily) : services.Play().Played().world;
    wide::Background(wideLayout, AddSceneryBackground(canvas, services.Catalogue(), scenery, shell.camera));

    GameObject* sceneGo = CreateObject("GameScene");
    auto* scene = sceneGo->AddComponent<GameScene>();
    scene->services = &services;
    GameParts parts;
    wide::Header(wideLayout, BuildSceneHeader(canvas, scene, parts));

    GameObject* boardGo = BuildBoard(canvas, {core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight});
    static_cast<RectTransform*>(boardGo->transform())->SetAnchoredPosition({0, 640 - 375});
    boardGo->SetName("ZX_WordRegion");
    parts.ZX_WordRegion = boardGo;
    {
        // The board is anchored at the canvas centre, y up.
        auto* boardRt = static_cast<RectTransform*>(boardGo->transform());
        wideLayout.Add(boardRt, {{kWideBoardX - wide::kWidth / 2, wide::kHeight / 2 - kWideBoardY},
                                 boardRt->sizeDelta(),
                                 {kWideBoardScale, kWideBoardScale, 1}});
    }
    parts.ZX_TextPreview = BuildTextPreview(canvas);
    GameObject* wheel = BuildWheel(canvas);
    parts.ZX_Pan = wheel;
    parts.ZX_CenterPoint = wheel->transform()->Find("CenterPoint");
    parts.ZX_LineDrawer = BuildLineDrawer(nullptr);
    parts.ZX_Shuffle = BuildShuffleButton(canvas);
    BuildHint(canvas, scene, parts);
    BuildBonus(canvas, parts);
    // The praise pops over the middle of the wheel, where it hides no line of the board.
    parts.ZX_Compliment = BuildCompliment(canvas);
    parts.ZX_Compliment->transform()->SetLocalScale(kPraiseScale);
    static_cast<RectTransform*>(parts.ZX_Compliment->transform())->SetAnchoredPosition({0, 640 - kWheelCentreY});
    // Above the wheel's letter discs, which draw on the swipe line's layer.
    OnLayer(parts.ZX_Compliment.Get(), board::DrawLine::kSortingLayer, 2);

    // Everything about the wheel moves together; the centre-anchored praise by the same amount.
    const float dx = kWideWheelX - 360, dy = kWideWheelY - kWheelCentreY;
    for (const char* name : {"ZX_Pan", "TextPreview", "ShuffleButton", "HintButton", "ExtraGlow",
                             "ExtraWordButton", "ExtraBegin", "ExistMessage"})
        if (Transform* t = canvas->Find(name))
            wide::Shift(wideLayout, static_cast<RectTransform*>(t), dx, dy);
    {
        auto* praise = static_cast<RectTransform*>(parts.ZX_Compliment->transform());
        wideLayout.Add(praise, {{kWideWheelX - wide::kWidth / 2, wide::kHeight / 2 - kWideWheelY},
                                praise->sizeDelta(),
                                praise->localScale()});
    }

    GameObject* fly = BuildFlyLayer(canvas);
    OnLayer(fly, layers::kFly, 0);
    parts.flyLayer = fly->transform();
    OnLayer(BuildCover(canvas), layers::kOverlay, kCoverSortingOrder);

    AttachPuzzle(scene, parts);
}

}  // namespace content
