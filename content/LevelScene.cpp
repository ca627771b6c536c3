#include <string>

#include "content/ChapterScene.h"
#include "content/SceneShell.h"
#include "content/GameMaster.h"
#include "content/HeaderTemplate.h"
#include "content/LevelScene.h"
#include "content/SceneryArt.h"
#include "content/UiBuild.h"
#include "content/WideLayout.h"
#include "core/GameServices.h"
#include "core/Catalogue.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"
#include "progress/LevelItem.h"
#include "progress/LevelManager.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr float kButton = 150;

// Node places the letter by coordinates first; the anchors and zero offset set afterwards pin it
// to the middle of its parent. The text starts empty, and it takes no raycasts, so a letter
// doesn't catch a press meant for the button beneath.
GameObject* BuildMiniLetter(Transform* parent) {
    RectTransform* rt = Node("Letter", parent, 0, 0, 40, 40);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    Text* t = AddText(rt, "", kTitleFont, 24, Color::White());
    t->wrap = false;
    t->raycastTarget = false;
    t->shadowColor = Color(0.1f, 0.05f, 0.3f, 0.45f);
    return rt->gameObject();
}

// A level button: the tile, the mini wheel of letters round the level number.
GameObject* BuildLevelButton(Transform* parent, core::GameServices& services) {
    RectTransform* rt = Node("LevelButton", parent, 0, 0, kButton, kButton);
    Image* bg = AddImage(rt, "ui/level_locked.svg");
    bg->preserveAspect = true;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->disabledColor = Color(1, 1, 1, 0.92f);
    auto* item = rt->gameObject()->AddComponent<progress::LevelItem>();
    RectTransform* centre = Node("CenterPoint", rt, kButton / 2, kButton / 2 - 3, 1, 1);
    Text* number = Label(rt, "Number", kButton / 2, kButton / 2 - 4, 60, 40, "", kTitleFont, 30, theme::kCream);
    number->shadowColor = Color(0.1f, 0.05f, 0.3f, 0.5f);
    number->raycastTarget = false;
    item->levelText = number;
    item->centerPoint = centre;
    item->background = bg;
    item->solvedSprite = Sprite::Load("ui/level_solved.svg");
    item->currentSprite = Sprite::Load("ui/level_current.svg");
    item->lockedSprite = Sprite::Load("ui/level_locked.svg");
    item->letterTemplate = kMiniLetterTemplate;
    item->services = &services;
    return rt->gameObject();
}
}  // namespace

void LevelScene::OnInit() {
    auto* manager = gameObject()->AddComponent<progress::LevelManager>();
    manager->sceneName = sceneName;
    manager->persistentRoot = gameMaster;
    manager->music = music;
    manager->mainUI = mainUI;
    manager->scrollContent = scrollContent;
    manager->scrollRect = scrollRect;
    manager->levelButton = levelButton;
    manager->play = play;
    manager->services = services;
    manager->catalogue = catalogue;
    manager->OnInit();
}

void BuildLevelScene(core::GameServices& services) {
    RegisterGameMasterTemplate(services);
    Templates::Register(kLevelButtonTemplate,
                        [s = &services](Transform* parent) { return BuildLevelButton(parent, *s); });
    Templates::Register(kMiniLetterTemplate, BuildMiniLetter);
    const SceneShell shell = BuildSceneShell("LevelCanvas");
    Transform* canvas = shell.canvas;
    presentation::OrientationSwitch& wideLayout = *shell.wide;
    wide::Background(wideLayout, AddSceneryBackground(canvas, services.Catalogue(), services.Play().Played().world, shell.camera));

    // The sub-chapter's name over the grid.
    const core::LevelPosition chosen = services.Play().Played();
    const int w = chosen.world, s = chosen.subWorld;
    std::string chapterName, partName;
    const auto& chapters = services.Catalogue().Chapters();
    if (w >= 0 && w < static_cast<int>(chapters.size())) {
        const core::Chapter& c = chapters[static_cast<size_t>(w)];
        chapterName = c.name;
        if (s >= 0 && s < static_cast<int>(c.parts.size())) partName = c.parts[static_cast<size_t>(s)].name;
    }
    RectTransform* card = Node("TitleCard", canvas, 360, 200, 620, 124);
    wide::Place(wideLayout, card, wide::kWidth / 2, 200, 620, 124);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Part", 310, 46, 580, 50, partName, kTitleFont, 38, theme::kCardTitle)->wrap = false;
    Label(card, "Chapter", 310, 86, 580, 34, chapterName + " \xC2\xB7 part " + std::to_string(s + 1), kLabelFont, 24,
          theme::kCardMuted);

    RectTransform* view = Node("LevelScroll", canvas, 360, 760, 680, 1000);
    // Wide: twice the columns under the title, down to the window's foot.
    wide::Place(wideLayout, view, wide::kWidth / 2, 580, 1400, 620);
    view->gameObject()->AddComponent<RectMask2D>();
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = static_cast<RectTransform*>(CreateObject<RectTransform>("Content", view)->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {kButton, kButton};
    grid->spacing = {16, 20};
    grid->padding = {10, 10, 16, 24};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    wideLayout.onChanged.Add(grid, [grid = Ref<GridLayoutGroup>(grid)](bool isWide) {
        if (GridLayoutGroup* g = grid.Get()) g->constraintCount = isWide ? 8 : 4;
    });

    GameObject* header = BuildHeader(canvas, kChapterSceneIndex, services);
    RectTransform* plate = Node("TitlePlate", header->transform(), 360, 64, 220, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* title = Label(plate, "Title", 110, 32, 200, 56, "Levels", kTitleFont, 34, Color::White());
    title->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    wide::Header(wideLayout, header);

    GameObject* sceneGo = CreateObject("LevelScene");
    auto* scene = sceneGo->AddComponent<LevelScene>();
    scene->gameMaster = kGameMasterTemplate;
    scene->mainUI = shell.canvas;
    scene->scrollContent = content;
    scene->scrollRect = scroll;
    scene->levelButton = kLevelButtonTemplate;
    scene->play = &services.Play();
    scene->services = &services;
    scene->catalogue = &services.Catalogue();
    scene->OnInit();
}

}  // namespace content
