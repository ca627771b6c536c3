#include "ui/DefaultButton.h"
#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/WinDialog.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
constexpr float kW = 600, kH = 640;

RectTransform* Rays(Transform* card, const char* name, float size, float alpha) {
    RectTransform* rt = Node(name, card, kW / 2, 0, size, size);
    Image* img = AddImage(rt, "game/light_rays.svg");
    img->color = Color(1, 0.93f, 0.6f, alpha);
    img->raycastTarget = false;
    return rt;
}
}  // namespace

// The level-complete dialog: a title over spinning rays, the coin reward, the tripling video and
// the way on (next level, level select, chapters).
GameObject* BuildWinDialog(Transform*) {
    Frame f = MakeFrame("WinDialog", {360, 760}, {kW, kH});
    RectTransform* card = f.card;
    auto* holder = f.root->AddComponent<progress::WinDialog>();
    holder->card = card;
    holder->light1 = Rays(card, "Light1", 440, 0.4f)->gameObject();
    holder->light2 = Rays(card, "Light2", 300, 0.5f)->gameObject();
    holder->light2->transform()->SetLocalRotation(22.5f);
    Text* title = Ribbon(card, "Level complete!");
    holder->detail = Label(card, "Detail", kW / 2, 124, kW - 80, 44, "Every word found!", kBodyFont, 28,
                           theme::kCardBody);

    // "First win" badge, shown while the reward is still due.
    RectTransform* sign = Node("Sign", card, kW / 2, 178, 210, 56);
    AddImage(sign, "ui/button_pink.svg", {26, 24, 26, 24});
    Label(sign, "Label", 105, 25, 190, 40, "FIRST WIN", kTitleFont, 24, Color::White())->wrap = false;
    holder->sign = sign->gameObject();

    // The reward: a coin and "+5" on a soft well.
    RectTransform* hat = Node("HatPanel", card, kW / 2, 258, 300, 100);
    AddImage(hat, "ui/well.svg", {40, 40, 40, 40});
    RectTransform* coin = Node("Coin", hat, 90, 50, 76, 76);
    AddImage(coin, "game/coin.svg")->preserveAspect = true;
    Text* add = Label(hat, "AddCoin", 190, 46, 150, 80, "+5", kTitleFont, 60, theme::kInk);
    add->wrap = false;
    holder->addCoin = add;
    holder->hatPanel = hat->gameObject();

    // Triple the reward with a video, and what skipping costs.
    RectTransform* coinPanel = Node("CoinPanel", card, kW / 2, 400, kW - 60, 130);
    Button* video = TextButton(coinPanel, "VideoButton", (kW - 60) / 2, 40, 340, 84, "orange", "Coins x3", 34);
    RectTransform* tag = Node("VideoIcon", video->transform(), 62, 36, 64, 40);
    AddImage(tag, "game/hint_video.svg")->preserveAspect = true;
    Label(coinPanel, "TipLab", (kW - 60) / 2, 108, kW - 60, 34, "", kBodyFont, 22, theme::kCardMuted);
    holder->tipLab = coinPanel->transform()->Find("TipLab")->gameObject()->GetComponent<Text>();
    holder->videoBtn = video;
    holder->coinPanel = coinPanel->gameObject();

    // The way on: chapters, next level (the default), level select.
    RectTransform* row = Node("Buttons", card, kW / 2, 560, kW - 40, 110);
    holder->backBtn = IconButton(row, "ChaptersButton", 64, 55, 96, "ui/icon_back.svg");
    holder->next = TextButton(row, "NextButton", (kW - 40) / 2, 55, 240, 100, "green", "Next", 44);
    holder->back = TextButton(row, "LevelsButton", kW - 40 - 76, 55, 132, 84, "blue", "Levels", 30);
    holder->button = row->gameObject();
    holder->next->gameObject()->AddComponent<::ui::DefaultButton>();

    holder->coinTemplate = kRubyFlyTemplate;
    holder->sceneIndex_ = progress::WinDialog::kLevelScene;
    holder->enableEscape = false;  // the player picks Next, Levels or the reward
    Setup(holder, f, core::DialogType::Win, title->gameObject(), holder->detail->gameObject());
    holder->Create();
    return f.root;
}

}  // namespace content
