#include "content/HomeScene.h"
#include "content/SceneShell.h"

#include "content/DialogBuild.h"
#include "platform/InvitePanel.h"
#include "platform/SocialDialogs.h"

#include <string>
#include <vector>

#include "content/GameMaster.h"
#include "content/GameScene.h"
#include "content/CashTemplates.h"
#include "content/DailyScene.h"
#include "content/HeaderTemplate.h"
#include "content/SceneryArt.h"
#include "content/UiBuild.h"
#include "content/WideLayout.h"
#include "core/GameServices.h"
#include "core/Progression.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"
#include "progress/HomeManager.h"
#include "tween/Tween.h"
#include "ui/GotoScene.h"
#include "ui/Toast.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
// One letter tile of the logo; the tiles bob gently, each a little after the one before.
void LogoTile(Transform* parent, int index, char letter, float x, float y, float size) {
    RectTransform* tile = Node(std::string("Tile") + letter, parent, x, y, size, size);
    AddImage(tile, "game/cell_shown.svg");
    Label(tile, "Letter", size / 2, size / 2 - 3, size, size, std::string(1, letter), kTitleFont, size * 0.62f,
          theme::kInk);
    // Even tiles lean one way and odd ones the other, so neighbours in a row never lean alike.
    tile->SetLocalRotation(index % 2 == 0 ? -4.0f : 4.0f);
    // The target is taken from the tile's present position, so the tile must be placed first. The
    // delay grows by 0.12 seconds per index: tile 6 starts 0.72 seconds after tile 0.
    tween::LocalMoveTo(tile, tile->localPosition() + Vec3{0, 10, 0}, 0.9f)
        .SetEase(Ease::InOutQuad)
        .SetDelay(0.12f * float(index))
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetAmbient();
}

// A round icon button with its caption under it.
Button* MenuButton(Transform* parent, const std::string& name, float x, float y, const std::string& icon,
                   const std::string& caption, float size = 128) {
    RectTransform* rt = Node(name, parent, x, y, size, size);
    AddImage(rt, icon)->preserveAspect = true;
    Text* label = Label(rt, "Caption", size / 2, size + 22, 180, 40, caption, kLabelFont, 28, theme::kLilac);
    label->shadowColor = Color(0, 0, 0, 0.4f);
    return rt->gameObject()->AddComponent<Button>();
}

// A dialog that a later version brings: the player is told so instead of nothing happening.
void OpenOrExplain(core::GameServices* services, core::DialogType type, const char* what) {
    if (services && services->Dialogs().ShowDialog(type, core::DialogShow::OVER_CURRENT)) return;
    if (services) services->Toasts().ShowMessage(std::string(what) + " is coming soon", 1.5f);
}
}  // namespace

void HomeScene::OnInit() {
    auto* manager = gameObject()->AddComponent<progress::HomeManager>();
    manager->sceneName = sceneName;
    manager->persistentRoot = gameMaster;
    manager->music = music;
    manager->services = services;
    manager->OnInit();

    core::GameServices* s = services;
    if (Button* b = zx_shop.Get()) {
        b->onClick.Add(gameObject(), [s] { OpenOrExplain(s, core::DialogType::Shop, "The shop"); });
    }
    if (Button* b = zx_play.Get()) {
        auto* go = b->gameObject()->AddComponent<::ui::GotoScene>();
        go->sceneIndex = kGameSceneIndex;
        go->services = s;
        go->useScreenFader = true;
        go->useKeyCode = false;
    }
    if (Button* b = cashBtn.Get())
        b->onClick.Add(gameObject(), [s] {
            // Levels never pay cash to a player without cash rewards: say so rather than show a
            // balance and payout stages that would never move.
            if (s && !s->Platform().CheckIsShowCash()) {
                s->Dialogs().ShowOkDialog(
                    "Cash rewards",
                    "Cash rewards are off for this game: levels pay coins only. Cash is a score, never money.",
                    [s] { s->Dialogs().CloseDialog(core::DialogType::Ok); }, core::DialogShow::OVER_CURRENT);
                return;
            }
            OpenOrExplain(s, core::DialogType::Exchange, "Cash out");
        });
    if (Button* b = setBtn.Get())
        b->onClick.Add(gameObject(), [s] {
            if (s) s->Audio().PlayButton();
            if (s) s->Dialogs().ShowDialog(core::DialogType::Pause, core::DialogShow::OVER_CURRENT);
        });
}

namespace {
// Invite and Rate share a row: either one shown alone stands in the middle.
class PairRow : public Component {
  public:
    Ref<RectTransform> left, right;
    float leftX = 250, rightX = 510, centreX = 360;
    // In a wide window the row stands in the right-hand column.
    Ref<presentation::OrientationSwitch> layout;
    float wideShift = 0;

    // Worked out anew each time, because either button can be shown or hidden while the screen is
    // open.
    void LateUpdate() override {
        RectTransform* l = left.Get();
        RectTransform* r = right.Get();
        if (!l || !r) return;
        // With both active they stand at 250 and 510. Otherwise both go to 360, where the hidden
        // one does not matter. A wide window adds the shift of 800: 1050 and 1310, or 1160 for one
        // alone.
        const bool both = l->gameObject()->activeSelf() && r->gameObject()->activeSelf();
        const presentation::OrientationSwitch* wide = layout.Get();
        const float shift = wide && wide->wide() ? wideShift : 0;
        Place(l, (both ? leftX : centreX) + shift);
        Place(r, (both ? rightX : centreX) + shift);
    }

  private:
    static void Place(RectTransform* rt, float x) {
        // Only x is changed, because y belongs to the wide layout's shift. The comparison avoids
        // writing a position that has not moved.
        const Vec2 p = rt->anchoredPosition();
        if (p.x != x) rt->SetAnchoredPosition({x, p.y});
    }
};
}  // namespace

void BuildHomeScene(core::GameServices& services) {
    RegisterGameMasterTemplate(services);
    const SceneShell shell = BuildSceneShell("HomeCanvas");
    Transform* canvas = shell.canvas;
    presentation::OrientationSwitch& wideLayout = *shell.wide;
    // Home shows where the player's journey has got to.
    wide::Background(wideLayout, AddSceneryBackground(canvas, services.Catalogue(), core::Progression::Furthest().world, shell.camera));
    // Night gathers at the landscape's foot, so the light captions read on every scenery.
    RectTransform* shade = Node("Shade", canvas, 360, 1150, 720 * 1.25f, 580);
    AddImage(shade, "ui/scenery_shade.svg")->raycastTarget = false;
    wide::Place(wideLayout, shade, wide::kWidth / 2, 690, 2000, 620);

    GameObject* sceneGo = CreateObject("HomeScene");
    auto* scene = sceneGo->AddComponent<HomeScene>();
    scene->gameMaster = kGameMasterTemplate;
    scene->services = &services;
    GameObject* header = BuildHeader(canvas, -1, services);
    header->transform()->Find("BackButton")->gameObject()->SetActive(false);
    wide::Header(wideLayout, header);
    BuildCashCounter(canvas, services, 150, 64, 200);
    const size_t firstContent = canvas->children().size();

    const std::string first = "ZENTRIX", second = "CRUMBIX";
    const float size = 84, gap = 10;
    // The tiles bob in their own frame, so the frame can move with the layout under their tweens.
    const float logoTop = 270;
    RectTransform* logo = Node("Logo", canvas, 360, logoTop + 115, 720, 230);
    for (size_t i = 0; i < first.size(); ++i)
        LogoTile(logo, int(i), first[i], 360 - 3 * (size + gap) + float(i) * (size + gap), 330 - logoTop,
                 size);
    for (size_t i = 0; i < second.size(); ++i)
        LogoTile(logo, int(i + 1), second[i], 360 - 3 * (size + gap) + float(i) * (size + gap), 440 - logoTop,
                 size);
    Text* tagline = Label(canvas, "Tagline", 360, 550, 600, 50, "Swipe letters, find every word", kLabelFont, 30,
                          theme::kLilac);
    tagline->shadowColor = Color(0, 0, 0, 0.35f);

    RectTransform* play = Node("PlayButton", canvas, 360, 780, 360, 130);
    AddImage(play, "ui/button_green.svg", {44, 40, 44, 40});
    Text* label = Label(play, "Label", 180, 56, 320, 96, "Play", kTitleFont, 60, Color::White());
    label->shadowColor = Color(0.1f, 0.3f, 0.1f, 0.4f);
    scene->zx_play = play->gameObject()->AddComponent<Button>();
    tween::ScaleTo(play, Vec3{1.05f, 1.05f, 1}, 0.8f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetAmbient();

    // Five round buttons in a row: the daily puzzle and the statistics, then the shop, cash, settings.
    constexpr float kMenuSize = 112, kMenuStep = 138, kMenuY = 1010;
    Button* daily = MenuButton(canvas, "DailyButton", 360 - 2 * kMenuStep, kMenuY, "ui/icon_daily.svg", "Daily", kMenuSize);
    Button* stats = MenuButton(canvas, "StatsButton", 360 - kMenuStep, kMenuY, "ui/icon_stats.svg", "Stats", kMenuSize);
    scene->zx_shop = MenuButton(canvas, "ShopButton", 360, kMenuY, "ui/icon_shop.svg", "Shop", kMenuSize);
    scene->cashBtn = MenuButton(canvas, "CashButton", 360 + kMenuStep, kMenuY, "ui/icon_cash.svg", "Cash", kMenuSize);
    scene->setBtn = MenuButton(canvas, "SettingsButton", 360 + 2 * kMenuStep, kMenuY, "ui/icon_settings.svg", "Settings", kMenuSize);
    for (auto [button, index] : {std::pair{daily, kDailySceneIndex}, std::pair{stats, kStatsSceneIndex}}) {
        auto* go = button->gameObject()->AddComponent<::ui::GotoScene>();
        go->sceneIndex = index;
        go->useScreenFader = true;
        go->useKeyCode = false;
    }

    // Invite friends (hidden by the server's invite switch) and the rating prompt.
    Button* invite = content::dialog::TextButton(canvas, "InviteButton", 250, 1200, 260, 76, "orange", "Invite friends", 28);
    invite->gameObject()->AddComponent<platform::UpdateInvite>();
    invite->onClick.Add(invite, [s = &services] {
        s->Audio().PlayButton();
        s->Dialogs().ShowDialog(core::DialogType::InviteFriends, core::DialogShow::OVER_CURRENT);
    });
    Button* rate = content::dialog::TextButton(canvas, "RateButton", 510, 1200, 200, 76, "blue", "Rate us", 28);
    auto* praise = rate->gameObject()->AddComponent<platform::PraiseButton>();
    praise->services = &services;
    auto* row = canvas->gameObject()->AddComponent<PairRow>();
    row->left = static_cast<RectTransform*>(invite->transform());
    row->right = static_cast<RectTransform*>(rate->transform());

    // Wide: the title on the left, what the player presses in a column on the right.
    const float kTitleShiftX = 100, kTitleShiftY = 74, kMenuShiftX = 800, kMenuShiftY = -450;
    const std::vector<Transform*> built(canvas->children().begin() + std::ptrdiff_t(firstContent),
                                        canvas->children().end());
    for (Transform* t : built) {
        auto* rt = static_cast<RectTransform*>(t);
        if (rt == row->left.Get() || rt == row->right.Get()) {
            wide::Shift(wideLayout, rt, 0, kMenuShiftY);  // the row places x itself
        } else if (-rt->anchoredPosition().y < 600) {
            wide::Shift(wideLayout, rt, kTitleShiftX, kTitleShiftY);
        } else {
            wide::Shift(wideLayout, rt, kMenuShiftX, kMenuShiftY);
        }
    }
    row->layout = &wideLayout;
    row->wideShift = kMenuShiftX;
    scene->OnInit();
}

}  // namespace content
