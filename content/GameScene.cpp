#include "core/BoardLayout.h"
#include "content/GameScene.h"
#include "content/SceneryArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/BoardTemplates.h"
#include "content/ErrorScene.h"
#include "content/GameMaster.h"
#include "content/CashTemplates.h"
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


Button* RoundButton(Transform* parent, const std::string& name, float x, float y, float size, const std::string& sprite) {
    RectTransform* rt = Node(name, parent, x, y, size, size);
    AddImage(rt, sprite)->preserveAspect = true;
    return rt->gameObject()->AddComponent<Button>();
}

// The header with the level label on a soft plate in its middle.
GameObject* BuildSceneHeader(Transform* canvas, GameScene* scene) {
    GameObject* header = BuildHeader(canvas, -1, *scene->services);
    RectTransform* plate = Node("LevelPlate", header->transform(), 360, 64, 200, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* level = Label(plate, "LevelText", 100, 32, 180, 56, "Lv", kTitleFont, 34, Color::White());
    level->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    scene->levelText = level;
    BuildCashCounter(canvas, *scene->services, 184, 64, 148);
    return header;
}

// The hint button with its two icons: the coin price, and the video tag when coins run short.
void BuildHint(Transform* canvas, GameScene* scene) {
    Button* hint = RoundButton(canvas, "HintButton", 644, 1196, 112, "game/button_hint.svg");
    scene->ZX_Hint = hint;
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
void BuildBonus(Transform* canvas, GameScene* scene) {
    RectTransform* glow = Node("ExtraGlow", canvas, 76, 812, 190, 190);
    Image* glowImage = AddImage(glow, "game/light_rays.svg");
    glowImage->color = Color(1, 0.92f, 0.55f, 0.85f);
    glowImage->raycastTarget = false;
    scene->ZX_LightOpen = glow->gameObject();
    scene->lightOpenEffect = glow->gameObject();

    Button* jar = RoundButton(canvas, "ExtraWordButton", 76, 812, 112, "game/button_extra_words.svg");
    scene->ZX_ExtraWord = jar;
    RectTransform* flash = Node("ExtraFlash", jar->transform(), 56, 56, 170, 170);
    Image* flashImage = AddImage(flash, "game/sparkle.svg");
    flashImage->raycastTarget = false;
    flash->gameObject()->SetActive(false);
    scene->lightEffect = flash->gameObject();
    RectTransform* end = Node("ExtraEnd", jar->transform(), 56, 56, 1, 1);
    scene->endPoint = end;
    scene->beginPoint = Node("ExtraBegin", canvas, 360, 648, 1, 1);

    RectTransform* msg = Node("ExistMessage", canvas, 360, 580, 440, 64);
    AddImage(msg, "ui/toast.svg", {32, 32, 32, 32})->raycastTarget = false;
    Text* text = Label(msg, "Text", 220, 30, 420, 56, "Already found", kLabelFont, 28, kCream);
    text->raycastTarget = false;
    scene->existMessage = msg->gameObject();
    scene->ZX_ExtraWords = CreateObject("ZX_ExtraWords");
}

// Draws an object's subtree on its own sorting layer, above the canvas it sits in.
void OnLayer(GameObject* go, const char* layer, int order) {
    Canvas* c = go->GetComponent<Canvas>();
    if (!c) c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
}

}  // namespace

void GameScene::OnInit() {
    GameObject* go = gameObject();
    auto* manager = go->AddComponent<board::GameManager>();
    manager->sceneName = "GameScene";
    manager->levelNameText = levelText;
    manager->services = services;
    manager_ = manager;

    auto* pan = ZX_Pan->AddComponent<board::PanObject>();
    pan->centerPoint = ZX_CenterPoint;
    pan->letterDiscRadius = content::kWheelLetterDiscLocal;
    auto* preview = ZX_TextPreview->GetComponent<board::TextPreview>();
    pan->textPreview = preview;
    pan_ = pan;

    auto* board = ZX_WordRegion->AddComponent<board::WordRegion>();
    board->textPreview = preview;
    board->services = services;
    board->compliment = ZX_Compliment ? ZX_Compliment->GetComponent<board::Compliment>() : nullptr;
    board_ = board;
    manager->pan = pan;
    manager->board = board;

    ZX_Shuffle->onClick.Add(pan, [pan = Ref<board::PanObject>(pan)] {
        if (board::PanObject* p = pan.Get()) p->Shuffle();
    });
    ZX_Hint->onClick.Add(board, [board = Ref<board::WordRegion>(board)] {
        if (board::WordRegion* b = board.Get()) b->HintClick();
    });

    auto* line = ZX_LineDrawer->AddComponent<board::DrawLine>();
    line->textPreview = preview;
    line->services = services;
    line->pan = pan;
    line->board = board;
    pan->line = line;
    if (Transform* glow = ZX_LineDrawer->transform()->Find("Glow")) line->glowRenderer = glow->gameObject()->GetComponent<LineRenderer>();

    if (GameObject* holder = ZX_ExtraWords.Get()) {
        auto* extra = holder->AddComponent<board::ExtraWord>();
        extra->existMessage = existMessage;
        extra->beginPoint = beginPoint;
        extra->endPoint = endPoint;
        extra->lightEffect = lightEffect;
        extra->lightOpenEffect = lightOpenEffect;
        extra->flyFont = kTitleFont;
        if (services) extra->play = &services->Play();
        if (services) extra->Install(*services);
    }
    if (GameObject* glow = ZX_LightOpen.Get()) glow->AddComponent<presentation::CRotate>()->speed = kGlowTurn;
    if (Button* jar = ZX_ExtraWord.Get()) {
        core::GameServices* s = services;
        jar->onClick.Add(go, [s] {
            if (s) s->Dialogs().ShowDialog(core::DialogType::ExtraWord, core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        });
        dialog::ClickSound(jar);
    }

    manager->onLevelMissing.Add([](const std::string& why) {
        SetErrorMessage("Level not found", why);
        SceneManager::LoadScene(kErrorSceneIndex);
    });
    RefreshHintIcons();
}

void GameScene::Update() { RefreshHintIcons(); }

void GameScene::RefreshHintIcons() {
    const int balance = services ? services->Play().Coins() : 0;
    if (GameObject* c = hintCoin.Get()) c->SetActive(true);
    if (GameObject* v = hintVideo.Get()) v->SetActive(balance < core::Const::HINT_COST);
}

void BuildGameScene(core::GameServices& services) {
    EnsureGameMaster(services);
    RegisterBoardTemplates();
    RegisterWheelTemplates();
    layers::Register();

    GameObject* cam = CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = theme::kNight;
    cam->AddComponent<presentation::UICamera>();

    GameObject* canvasGo = CreateObject<RectTransform>("GameCanvas");
    canvasGo->AddComponent<Canvas>();
    auto* canvasRt = static_cast<RectTransform*>(canvasGo->transform());
    canvasRt->SetSizeDelta({Screen::kDesignWidth, Screen::kDesignHeight});
    Transform* canvas = canvasGo->transform();
    presentation::OrientationSwitch& wideLayout = *wide::Install(cam, canvasRt);
    // The chapter's scenery, taller than the design area, so tall screens see more sky, not bars.
    wide::Background(wideLayout, AddSceneryBackground(canvas, services.Catalogue(), services.Play().Played().world, camera));

    GameObject* sceneGo = CreateObject("GameScene");
    auto* scene = sceneGo->AddComponent<GameScene>();
    scene->services = &services;
    wide::Header(wideLayout, BuildSceneHeader(canvas, scene));

    GameObject* boardGo = BuildBoard(canvas, {core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight});
    static_cast<RectTransform*>(boardGo->transform())->SetAnchoredPosition({0, 640 - 375});
    boardGo->SetName("ZX_WordRegion");
    scene->ZX_WordRegion = boardGo;
    {
        // The board is anchored at the canvas centre, y up.
        auto* boardRt = static_cast<RectTransform*>(boardGo->transform());
        wideLayout.Add(boardRt, {{kWideBoardX - wide::kWidth / 2, wide::kHeight / 2 - kWideBoardY},
                                 boardRt->sizeDelta(),
                                 {kWideBoardScale, kWideBoardScale, 1}});
    }
    scene->ZX_TextPreview = BuildTextPreview(canvas);
    GameObject* wheel = BuildWheel(canvas);
    scene->ZX_Pan = wheel;
    scene->ZX_CenterPoint = wheel->transform()->Find("CenterPoint");
    scene->ZX_LineDrawer = BuildLineDrawer(nullptr);
    scene->ZX_Shuffle = BuildShuffleButton(canvas);
    BuildHint(canvas, scene);
    BuildBonus(canvas, scene);
    // The praise pops over the middle of the wheel, where it hides no line of the board.
    scene->ZX_Compliment = BuildCompliment(canvas);
    scene->ZX_Compliment->transform()->SetLocalScale(kPraiseScale);
    static_cast<RectTransform*>(scene->ZX_Compliment->transform())->SetAnchoredPosition({0, 640 - kWheelCentreY});
    // Above the wheel's letter discs, which draw on the swipe line's layer.
    OnLayer(scene->ZX_Compliment.Get(), board::DrawLine::kSortingLayer, 2);

    // Everything about the wheel moves together; the centre-anchored praise by the same amount.
    const float dx = kWideWheelX - 360, dy = kWideWheelY - kWheelCentreY;
    for (const char* name : {"ZX_Pan", "TextPreview", "ShuffleButton", "HintButton", "ExtraGlow",
                             "ExtraWordButton", "ExtraBegin", "ExistMessage"})
        if (Transform* t = canvas->Find(name))
            wide::Shift(wideLayout, static_cast<RectTransform*>(t), dx, dy);
    {
        auto* praise = static_cast<RectTransform*>(scene->ZX_Compliment->transform());
        wideLayout.Add(praise, {{kWideWheelX - wide::kWidth / 2, wide::kHeight / 2 - kWideWheelY},
                                praise->sizeDelta(),
                                praise->localScale()});
    }

    GameObject* fly = BuildFlyLayer(canvas);
    OnLayer(fly, layers::kFly, 0);
    GameObject* holder = CreateObject("ZX_MonoUtils");
    holder->AddComponent<board::SceneTemplateHolder>()->textFlyTransform = fly->transform();
    OnLayer(BuildCover(canvas), layers::kOverlay, kCoverSortingOrder);

    scene->OnInit();
}

}  // namespace content
