#include "content/DailyScene.h"

#include <string>
#include <vector>

#include "content/DialogBuild.h"
#include "content/GameMaster.h"
#include "content/HeaderTemplate.h"
#include "content/HomeScene.h"
#include "content/UiBuild.h"
#include "content/WideLayout.h"
#include "core/GameServices.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/BaseManager.h"
#include "presentation/CCamera.h"
#include "progress/DailyScreen.h"
#include "progress/StatsScreen.h"
#include "tween/Tween.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr Color kShadow = Color(0.16f, 0.08f, 0.32f, 0.35f);
constexpr Color kGoldInk = Color::Hex(0x7a4a06);

struct Screen {
    Transform* canvas = nullptr;
    RectTransform* canvasRt = nullptr;
    presentation::OrientationSwitch* wide = nullptr;
};

// Camera, canvas, the night sky, the header with its back button to home and the title plate.
Screen BuildFrame(core::GameServices& services, const char* canvasName, const char* sceneName,
                  const std::string& title) {
    EnsureGameMaster(services);
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = theme::kNight;
    cam->AddComponent<presentation::UICamera>();

    GameObject* canvasGo = CreateObject<RectTransform>(canvasName);
    canvasGo->AddComponent<Canvas>();
    Screen s;
    s.canvasRt = static_cast<RectTransform*>(canvasGo->transform());
    s.canvasRt->SetSizeDelta({theme::kDesignWidth, theme::kDesignHeight});
    s.canvas = canvasGo->transform();
    s.wide = wide::Install(cam, s.canvasRt);
    RectTransform* background = Node("Background", s.canvas, 360, 640, 720 * 1.25f, 1280 * 1.25f);
    AddImage(background, "game/background.svg");
    wide::Background(*s.wide, background);

    GameObject* header = BuildHeader(s.canvas, kHomeSceneIndex, services);
    RectTransform* plate = Node("TitlePlate", header->transform(), 360, 64, 240, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* t = Label(plate, "Title", 120, 32, 220, 56, title, kTitleFont, 34, Color::White());
    t->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    wide::Header(*s.wide, header);

    // The visit, the flush and the menu music, as every screen has them.
    auto* manager = CreateObject(sceneName)->AddComponent<presentation::BaseManager>();
    manager->sceneName = sceneName;
    manager->persistentRoot = kGameMasterTemplate;
    manager->music = presentation::MusicManager::Type::Menu;
    manager->OnInit();
    return s;
}

// A cream card placed by its centre.
RectTransform* Card(Transform* parent, const std::string& name, float x, float y, float w, float h) {
    RectTransform* card = Node(name, parent, x, y, w, h);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    return card;
}
}  // namespace

void BuildDailyScene(core::GameServices& services) {
    const Screen s = BuildFrame(services, "DailyCanvas", "DailyScene", "Daily");
    auto* screen = s.canvas->gameObject()->AddComponent<progress::DailyScreen>();
    screen->services = &services;

    // A warm dawn behind the date: the daily screen's own light on the night sky.
    RectTransform* glow = Node("Dawn", s.canvas, 360, 230, 760, 420);
    AddImage(glow, "ui/daily_glow.svg")->raycastTarget = false;
    RectTransform* ribbon = Node("DateRibbon", s.canvas, 360, 214, 640, 150);
    AddImage(ribbon, "ui/dialog_ribbon.svg")->raycastTarget = false;
    Text* date = Label(ribbon, "Date", 320, 60, 500, 70, "", kTitleFont, 40, Color::White());
    date->shadowColor = kShadow;
    date->shadowOffset = {0, -3};
    date->wrap = false;
    screen->ribbonText = date;
    Text* year = Label(s.canvas, "Year", 360, 306, 300, 40, "", kLabelFont, 28, theme::kLilac);
    year->shadowColor = Color(0, 0, 0, 0.35f);
    screen->yearText = year;
    wide::Place(*s.wide, glow, 400, 250, 760, 420);
    wide::Place(*s.wide, ribbon, 400, 234, 640, 150);
    wide::Place(*s.wide, static_cast<RectTransform*>(year->transform()), 400, 326, 300, 40);

    // The streaks side by side.
    RectTransform* streaks = Card(s.canvas, "Streaks", 360, 420, 620, 140);
    wide::Place(*s.wide, streaks, 400, 480, 620, 140);
    Label(streaks, "StreakLabel", 160, 42, 280, 36, "Current streak", kLabelFont, 26, theme::kCardMuted);
    screen->streakValue =
        Label(streaks, "StreakValue", 160, 90, 280, 50, "", kTitleFont, 40, theme::kCardTitle);
    RectTransform* rule = Node("Divider", streaks, 310, 70, 3, 84);
    rule->gameObject()->AddComponent<Image>()->color = Color::Hex(0xe2d8f5);
    Label(streaks, "BestLabel", 460, 42, 280, 36, "Best streak", kLabelFont, 26, theme::kCardMuted);
    screen->bestValue = Label(streaks, "BestValue", 460, 90, 280, 50, "", kTitleFont, 40, theme::kCardTitle);

    // The month: a title, the weekdays, six weeks of days (Monday first), centred in the card.
    constexpr float kCardW = 620, kCardH = 560, kStep = 80, kWeekStep = 66, kDisc = 62;
    RectTransform* month = Card(s.canvas, "Calendar", 360, 800, kCardW, kCardH);
    wide::Place(*s.wide, month, 1140, 480, kCardW, kCardH);
    RectTransform* grid = Fill("Days", month);
    screen->dayGrid = grid;
    screen->weekStep = kWeekStep;
    screen->monthTitle =
        Label(grid, "Month", kCardW / 2, 48, 500, 50, "", kTitleFont, 36, theme::kCardTitle);
    const char* kWeekdays[] = {"M", "T", "W", "T", "F", "S", "S"};
    const float left = (kCardW - 7 * kStep) / 2 + kStep / 2;
    for (int d = 0; d < 7; ++d)
        Label(grid, std::string("Weekday") + std::to_string(d), left + float(d) * kStep, 100, kStep, 32,
              kWeekdays[d], kLabelFont, 24, theme::kCardMuted);
    for (int i = 0; i < 42; ++i) {
        const float x = left + float(i % 7) * kStep, y = 150 + float(i / 7) * kWeekStep;
        RectTransform* cell = Node("Day" + std::to_string(i), grid, x, y, kDisc, kDisc);
        progress::DailyScreen::DayCell c;
        c.root = cell->gameObject();
        c.disc = AddImage(cell, "ui/day_plain.svg");
        c.disc.Get()->preserveAspect = true;
        c.number = Label(cell, "Number", kDisc / 2, kDisc / 2 - 1, kDisc, kDisc, "", kTitleFont, 27,
                         theme::kCardTitle);
        RectTransform* star = Node("Star", cell, kDisc - 10, 10, 26, 26);
        AddImage(star, "ui/star.svg")->preserveAspect = true;
        c.mark = star->gameObject();
        screen->days.push_back(c);
    }
    screen->solvedSprite = Sprite::Load("ui/day_solved.svg");
    screen->todaySprite = Sprite::Load("ui/day_today.svg");
    screen->daySprite = Sprite::Load("ui/day_plain.svg");
    screen->futureSprite = Sprite::Load("ui/day_future.svg");
    screen->dayInk = theme::kCardTitle;
    screen->futureInk = theme::kCardMuted;
    screen->solvedInk = kGoldInk;

    Text* reward = Label(s.canvas, "Reward", 360, 1118, 600, 40, "", kLabelFont, 30, theme::kLilac);
    reward->shadowColor = Color(0, 0, 0, 0.35f);
    screen->rewardText = reward;
    RectTransform* play = Node("PlayDaily", s.canvas, 360, 1200, 340, 112);
    AddImage(play, "ui/button_green.svg", {44, 40, 44, 40});
    Text* label = Label(play, "Label", 170, 50, 320, 84, "Play", kTitleFont, 52, Color::White());
    label->shadowColor = Color(0.1f, 0.3f, 0.1f, 0.4f);
    screen->playLabel = label;
    auto* button = play->gameObject()->AddComponent<Button>();
    button->onClick.Add(screen, [ref = Ref<progress::DailyScreen>(screen)] {
        if (progress::DailyScreen* d = ref.Get()) d->PlayToday();
    });
    wide::Place(*s.wide, static_cast<RectTransform*>(reward->transform()), 400, 640, 600, 40);
    wide::Place(*s.wide, play, 400, 730, 340, 112);
}

void BuildStatsScene(core::GameServices& services) {
    const Screen s = BuildFrame(services, "StatsCanvas", "StatsScene", "Statistics");
    auto* screen = s.canvas->gameObject()->AddComponent<progress::StatsScreen>();
    screen->services = &services;

    using Row = progress::StatsScreen::Row;
    struct Line {
        Row row;
        const char* label;
    };
    // Two groups: the puzzles, then coins, streaks and time.
    const std::vector<std::vector<Line>> groups = {
        {{Row::LevelsSolved, "Levels solved"},
         {Row::DailySolved, "Daily puzzles solved"},
         {Row::WordsFound, "Words found"},
         {Row::BonusWords, "Bonus words found"},
         {Row::HintsUsed, "Hints used"}},
        {{Row::CoinsEarned, "Coins earned"},
         {Row::CoinsSpent, "Coins spent"},
         {Row::CurrentStreak, "Daily streak"},
         {Row::BestStreak, "Best daily streak"},
         {Row::TimePlayed, "Time played"}},
    };
    constexpr float kCardW = 620, kRowH = 76, kPad = 30;
    const float wideX[] = {420, 1180};
    float top = 176;
    for (size_t g = 0; g < groups.size(); ++g) {
        const float h = kPad * 2 + kRowH * float(groups[g].size());
        RectTransform* card = Card(s.canvas, "Group" + std::to_string(g), 360, top + h / 2, kCardW, h);
        wide::Place(*s.wide, card, wideX[g], 510, kCardW, h);
        for (size_t i = 0; i < groups[g].size(); ++i) {
            const float y = kPad + kRowH * (float(i) + 0.5f);
            if (i > 0) {
                RectTransform* rule =
                    Node("Rule" + std::to_string(i), card, kCardW / 2, y - kRowH / 2, kCardW - 80, 2);
                rule->gameObject()->AddComponent<Image>()->color = Color::Hex(0xebe3f7);
            }
            Label(card, std::string("Label") + std::to_string(i), 40 + 190, y, 380, 50, groups[g][i].label,
                  kLabelFont, 30, theme::kCardBody, TextAnchor::MiddleLeft);
            Text* value = Label(card, std::string("Value") + std::to_string(i), kCardW - 40 - 110, y, 220, 50,
                                "", kTitleFont, 34, theme::kCardTitle, TextAnchor::MiddleRight);
            screen->rows.push_back({groups[g][i].row, value});
        }
        top += h + 28;
    }
}

}  // namespace content
