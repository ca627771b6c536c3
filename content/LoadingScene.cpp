#include <string>

#include "content/DialogBuild.h"
#include "content/SceneShell.h"
#include "content/HomeScene.h"
#include "content/UiBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FrameRateGuard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"
#include "core/GameServices.h"
#include "progress/LoadingController.h"
#include "tween/Tween.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
// The no-network card: it sits over the bar until a retry finds a connection.
GameObject* BuildAlertPanel(Transform* canvas, progress::LoadingController* loader, core::GameServices& services) {
    RectTransform* root = Node("AlertPanel", canvas, 360, 640, 720 * 1.25f, 1280 * 1.25f);
    root->gameObject()->AddComponent<Image>()->color = Color::Hex(0x0b0826, 0.62f);
    RectTransform* card = Node("Card", root, 450, 800, 560, 380);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Title", 280, 70, 480, 60, "No connection", kTitleFont, 44, theme::kCardTitle);
    Label(card, "Message", 280, 160, 480, 100, "Please check your network connection and try again.", kBodyFont, 28,
          theme::kCardBody);
    Button* retry = dialog::TextButton(card, "RetryButton", 280, 290, 300, 100, "green", "Retry", 40);
    retry->onClick.Add(loader, [loader = Ref<progress::LoadingController>(loader)] {
        if (progress::LoadingController* l = loader.Get()) l->ReTry();
    });
    dialog::ClickSound(retry, services);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}
}  // namespace

void BuildLoadingScene(core::GameServices& services) {
    const SceneShell shell = BuildSceneShell("LoadingCanvas", {.wideLayout = false});
    Transform* canvas = shell.canvas;
    AddNightBackground(shell);

    // The game's name on tiles, still: the home screen brings them to life.
    const std::string word = "ZENTRIX";
    const float size = 76, gap = 8;
    for (size_t i = 0; i < word.size(); ++i) {
        RectTransform* tile = Node(std::string("Tile") + word[i], canvas,
                                   360 - 3 * (size + gap) + float(i) * (size + gap), 470, size, size);
        AddImage(tile, "game/cell_shown.svg");
        Label(tile, "Letter", size / 2, size / 2 - 3, size, size, std::string(1, word[i]), kTitleFont, size * 0.62f,
              theme::kInk);
        tile->SetLocalRotation(i % 2 == 0 ? -4.0f : 4.0f);
    }
    Text* sub = Label(canvas, "Subtitle", 360, 570, 600, 60, "CRUMBIX", kTitleFont, 46, theme::kLilac);
    sub->shadowColor = Color(0, 0, 0, 0.35f);

    GameObject* loaderGo = CreateObject("LoadingController");
    auto* loader = loaderGo->AddComponent<progress::LoadingController>();
    loader->play = &services.Play();
    loader->catalogue = &services.Catalogue();
    // The bar moves a step a frame: a renderer too slow for the screen's pixels draws fewer here.
    loaderGo->AddComponent<FrameRateGuard>();

    RectTransform* bar = Node("Slider", canvas, 360, 900, 520, 44);
    AddImage(bar, "ui/bar_track.svg", {20, 20, 20, 20});
    RectTransform* fill = Node("Fill", bar, 260, 22, 512, 36);
    Image* fillImage = AddImage(fill, "ui/bar_fill.svg", {18, 18, 18, 18});
    auto* slider = bar->gameObject()->AddComponent<progress::Slider>();
    slider->fill = fillImage;
    loader->slider = slider;
    Text* barText = Label(canvas, "LoadingText", 360, 850, 520, 44, "LOADING:0%", kTitleFont, 30, theme::kCream);
    barText->shadowColor = Color(0, 0, 0, 0.4f);
    loader->loadingBarText = barText;

    Text* desc = Label(canvas, "Desc", 360, 980, 600, 40, "Your cash balance is kept safe", kLabelFont, 26,
                       theme::kLilac);
    loader->desc = desc->gameObject();
    loader->versionText = Label(canvas, "VersionText", 360, 1230, 400, 36, "v", kLabelFont, 22,
                                Color(0.85f, 0.82f, 1.0f, 0.7f));
    loader->alertPanel = BuildAlertPanel(canvas, loader, services);
}

}  // namespace content
