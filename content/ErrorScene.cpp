#include "content/ErrorScene.h"

#include "core/GameServices.h"

#include <algorithm>
#include <cstdint>

#include "content/UiBuild.h"
#include "engine/platform/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr float kDetailWidth = 540, kDetailHeight = 420;
constexpr float kLargestFont = 24, kSmallestFont = 14;

// Outside text made fit for the screen: valid UTF-8 only (a bad byte shows as U+FFFD), controls
// other than line breaks as spaces, and cut at a length a box can show.
std::string Displayable(const std::string& text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t count = 0;
    // utf8::Next moves i on by one character, while count goes up by one per pass, so the limit is
    // in code points and not in bytes.
    for (std::size_t i = 0; i < text.size() && count < maxCodePoints; ++count) {
        uint32_t cp = 0;
        if (!utf8::Next(text, i, &cp)) cp = 0xfffd;
        if (cp == '\t' || cp == '\r' || (cp < 0x20 && cp != '\n') || (cp >= 0x7f && cp < 0xa0)) cp = ' ';
        out += utf8::Encode(cp);
    }
    if (count == maxCodePoints && out.size() < text.size()) out += "\u2026";
    return out;
}
}  // namespace

void SetErrorMessage(core::GameServices& services, const std::string& title, const std::string& detail) {
    services.errorReport = {Displayable(title, 60), Displayable(detail, 900)};
}

void BuildErrorScene(const core::GameServices& services) {
    const core::GameServices::ErrorReport& report = services.errorReport;
    CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = theme::kNightDeep;
    GameObject* canvasGo = CreateObject<RectTransform>("ErrorCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* canvas = canvasGo->transform();
    AddImage(Fill("Background", canvas), "game/background.svg");

    RectTransform* card = Node("Card", canvas, 360, 620, 620, 720);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Text* title = Label(card, "Title", 310, 76, 560, 60, report.title, kTitleFont, 38, theme::kCardTitle);
    title->wrap = false;
    Text* detail = Label(card, "Detail", 310, 130 + kDetailHeight / 2, kDetailWidth, kDetailHeight, report.detail, kBodyFont,
                         kLargestFont, theme::kCardBody, TextAnchor::UpperCenter);
    detail->wrap = true;
    // A long reason gets smaller type rather than running over the title or the button.
    while (detail->fontSize > kSmallestFont && detail->preferredHeight() > kDetailHeight) detail->fontSize -= 1;
    if (title->preferredWidth() > 560) title->fontSize = std::max(20.0f, 38 * 560 / title->preferredWidth());

    RectTransform* quit = Node("QuitButton", card, 310, 632, 260, 88);
    const SpriteBorder border{44, 40, 44, 40};
    AddImage(quit, "ui/button_orange.svg", border);
    Label(quit, "Label", 130, 38, 220, 60, "Quit", kTitleFont, 34, Color::White());
    quit->gameObject()->AddComponent<Button>()->onClick.Add([] { App::Get().Quit(1); });
}

}  // namespace content
