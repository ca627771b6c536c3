#include "content/ErrorScene.h"

#include "content/UiBuild.h"
#include "engine/platform/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
std::string gTitle = "Something went wrong";
std::string gDetail;
}  // namespace

void SetErrorMessage(const std::string& title, const std::string& detail) {
    gTitle = title;
    gDetail = detail;
}

void BuildErrorScene() {
    CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = theme::kNightDeep;
    GameObject* canvasGo = CreateObject<RectTransform>("ErrorCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    AddImage(Fill("Background", canvas), "game/background.svg");

    RectTransform* card = Node("Card", canvas, 360, 600, 620, 520);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Title", 310, 80, 560, 60, gTitle, kTitleFont, 38, theme::kCardTitle);
    Text* detail = Label(card, "Detail", 310, 250, 540, 240, gDetail, kBodyFont, 24, theme::kCardBody);
    detail->wrap = true;

    RectTransform* quit = Node("QuitButton", card, 310, 440, 260, 88);
    const SpriteBorder border{44, 40, 44, 40};
    AddImage(quit, "ui/button_orange.svg", border);
    Label(quit, "Label", 130, 38, 220, 60, "Quit", kTitleFont, 34, Color::White());
    quit->gameObject()->AddComponent<Button>()->onClick.Add([] { App::Get().Quit(1); });
}

}  // namespace content
