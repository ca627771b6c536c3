#include "content/ChapterScene.h"
#include "content/SceneShell.h"

#include <string>

#include "content/GameMaster.h"
#include "content/HeaderTemplate.h"
#include "content/HomeScene.h"
#include "content/SceneryArt.h"
#include "content/UiBuild.h"
#include "content/WideLayout.h"
#include "core/Catalogue.h"
#include "core/Progression.h"
#include "core/SelectRules.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/BaseManager.h"
#include "presentation/CCamera.h"
#include "core/GameServices.h"
#include "progress/ChapterItem.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr float kCardW = 620;
constexpr float kRowH = 96, kRowGap = 8, kRowsTop = 216;
// The window onto the chapter's scenery at the card's head; the ribbon sits on its lower edge.
constexpr float kWindowInset = 24, kWindowH = 132;
constexpr float kWindowW = kCardW - 2 * kWindowInset;

// A reused card shows the scenery of the chapter it is bound to: a strip of it around its landscape.
class CardScenery : public Component {
  public:
    Ref<Image> art;
    const core::Catalogue* catalogue = nullptr;  // the chapters' sceneries; set by the builder

    void Show(int chapter) {
        Image* image = art.Get();
        if (!image || !catalogue || chapter == shown_) return;
        shown_ = chapter;
        image->sprite = SceneryStrip(*catalogue, chapter, kWindowW / kWindowH);
    }

  private:
    int shown_ = -1;
};

// One sub-chapter row: its name and number, the progress and the play button.
GameObject* SubChapterRow(Transform* card, int s, core::GameServices& services) {
    const float y = kRowsTop + float(s) * (kRowH + kRowGap) + kRowH / 2;
    RectTransform* row = Node("Part" + std::to_string(s), card, kCardW / 2, y, kCardW - 48, kRowH);
    AddImage(row, "ui/row.svg", {22, 22, 22, 22});
    RectTransform* badge = Node("Number", row, 52, kRowH / 2, 64, 64);
    AddImage(badge, "ui/level.svg");
    Text* number = Label(badge, "Text", 32, 29, 60, 50, std::to_string(s + 1), kTitleFont, 30, Color::White());
    number->shadowColor = Color(0.1f, 0.05f, 0.3f, 0.4f);

    Text* name = Label(row, "Name", 250, 32, 280, 40, "", kTitleFont, 28, theme::kInk, TextAnchor::MiddleLeft);
    name->wrap = false;
    Text* progress =
        Label(row, "Progress", 250, 68, 280, 32, "", kLabelFont, 24, theme::kCardMuted, TextAnchor::MiddleLeft);

    RectTransform* play = Node("Play", row, kCardW - 48 - 52, kRowH / 2, 76, 76);
    Image* playImage = AddImage(play, "ui/icon_play.svg");
    playImage->preserveAspect = true;
    // The whole row answers the click, the play button shows whether it can.
    Button* button = row->gameObject()->AddComponent<Button>();
    auto* item = row->gameObject()->AddComponent<progress::ChapterItem>();
    item->services = &services;
    item->itemName = name;
    item->itemNumber = number;
    item->play = playImage;
    item->playActive = playImage->sprite;
    item->button = button;
    item->playInactive = Sprite::Load("ui/icon_play_locked.svg");
    item->processText = progress;
    item->subWorldName = name;
    item->subWorld = s;
    return row->gameObject();
}

// The list stretches its item across the view; the card sits centred in it.
GameObject* BuildChapterCard(Transform* parent, core::GameServices& services) {
    auto* item = static_cast<RectTransform*>(CreateObject<RectTransform>("ChapterCard", parent)->transform());
    item->SetSizeDelta({0, kChapterCardHeight});
    auto* card = static_cast<RectTransform*>(CreateObject<RectTransform>("Panel", item)->transform());
    card->SetAnchors({0.5f, 1}, {0.5f, 1});
    card->SetPivot({0.5f, 1});
    card->SetSizeDelta({kCardW, kChapterCardHeight});
    card->SetAnchoredPosition({0, 0});
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    auto* chapter = item->gameObject()->AddComponent<progress::ChapterCard>();
    RectTransform* window =
        Node("Scenery", card, kCardW / 2, kWindowInset + kWindowH / 2, kWindowW, kWindowH);
    auto* artImage = Node("Art", window, kWindowW / 2, kWindowH / 2, kWindowW, kWindowH)
                         ->gameObject()
                         ->AddComponent<Image>();
    artImage->raycastTarget = false;
    AddImage(Node("Frame", window, kWindowW / 2, kWindowH / 2, kWindowW, kWindowH), "ui/scenery_window.svg",
             {36, 36, 36, 36})
        ->raycastTarget = false;
    auto* scenery = item->gameObject()->AddComponent<CardScenery>();
    scenery->art = artImage;
    scenery->catalogue = &services.Catalogue();
    scenery->Show(0);  // until the list binds the card
    RectTransform* ribbon = Node("Ribbon", card, kCardW / 2, kWindowInset + kWindowH, 420, 86);
    AddImage(ribbon, "ui/banner.svg", {56, 52, 56, 52});
    Text* name = Label(ribbon, "Name", 210, 38, 380, 60, "", kTitleFont, 38, Color::White());
    name->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    chapter->name = name;
    for (int s = 0; s < 5; ++s) chapter->items.push_back(SubChapterRow(card, s, services));
    item->gameObject()->AddComponent<progress::UILoopItem>();
    return item->gameObject();
}
}  // namespace

void ChapterScene::OnInit() {
    auto* manager = gameObject()->AddComponent<presentation::BaseManager>();
    manager->sceneName = sceneName;
    manager->persistentRoot = gameMaster;
    manager->music = music;
    manager->services = services;
    manager->OnInit();
    if (RectTransform* c = scrollContent.Get()) {
        c->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        c->SetPivot({0.5f, 0.5f});
        c->SetAnchoredPosition({0, 0});
    }
}

void ChapterScene::Start() {
    const int a = core::Progression::Furthest().world;
    const auto& chapters = (catalogue ? *catalogue : core::GameServices::Unwired().Catalogue()).Chapters();
    shown = core::SelectRules::ChapterList(a, static_cast<int>(chapters.size()));
    RecyclingList* list = chapterList.Get();
    if (!list) return;
    list->bindView = [this, chapters = &chapters](int i, GameObject* view) {
        auto* item = view->GetComponent<progress::UILoopItem>();
        if (!item || i < 0 || i >= static_cast<int>(shown.size())) return;
        item->UpdateItem(shown[static_cast<size_t>(i)], view);
        item->Data(&(*chapters)[static_cast<size_t>(shown[static_cast<size_t>(i)])]);
        if (auto* scenery = view->GetComponent<CardScenery>()) scenery->Show(shown[static_cast<size_t>(i)]);
    };
    list->SetItemCount(static_cast<int>(shown.size()));
    // The furthest chapter stands at the bottom of the view, the ones before it above.
    list->ScrollToIndex(a, 1);
}

void BuildChapterScene(core::GameServices& services) {
    RegisterGameMasterTemplate(services);
    Templates::Register(kChapterCardTemplate,
                        [s = &services](Transform* parent) { return BuildChapterCard(parent, *s); });
    const SceneShell shell = BuildSceneShell("ChapterCanvas");
    Transform* canvas = shell.canvas;
    presentation::OrientationSwitch& wideLayout = *shell.wide;
    // Behind the cards, the scenery the player has reached.
    wide::Background(wideLayout, AddSceneryBackground(canvas, services.Catalogue(), core::Progression::Furthest().world, shell.camera));

    GameObject* sceneGo = CreateObject("ChapterScene");
    auto* scene = sceneGo->AddComponent<ChapterScene>();
    scene->gameMaster = kGameMasterTemplate;
    scene->services = &services;

    RectTransform* view = Node("ChapterList", canvas, 360, 700, 720, 1140);
    // Wide: two cards a line under the header.
    wide::Place(wideLayout, view, wide::kWidth / 2, (wide::kHeaderHeight + wide::kHeight) / 2 + 6, 1520,
                wide::kHeight - wide::kHeaderHeight - 12);
    view->gameObject()->AddComponent<RectMask2D>();
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);  // catches drags between cards
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Node("Content", view, 360, 0, 720, 0);
    scroll->content = content;
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->itemSize = kChapterCardHeight;
    list->spacing = kChapterCardSpacing;
    list->paddingStart = 20;
    list->paddingEnd = 40;
    list->createView = [](Transform* parent) { return Templates::Instantiate(kChapterCardTemplate, parent); };
    scene->scrollContent = content;
    scene->chapterList = list;
    scene->catalogue = &services.Catalogue();
    wideLayout.onChanged.Add(list, [list = Ref<RecyclingList>(list)](bool isWide) {
        if (RecyclingList* l = list.Get()) l->columns = isWide ? 2 : 1;
    });

    GameObject* header = BuildHeader(canvas, kHomeSceneIndex, services);
    RectTransform* plate = Node("TitlePlate", header->transform(), 360, 64, 260, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* title = Label(plate, "Title", 130, 32, 240, 56, "Chapters", kTitleFont, 34, Color::White());
    title->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    wide::Header(wideLayout, header);
    scene->OnInit();
}

}  // namespace content
