#include "ui/DefaultButton.h"
#include "content/DialogBuild.h"
#include "ui/AccessibilitySettings.h"
#include "content/DialogTemplates.h"
#include "content/HomeScene.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PausePanel.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

// The pause menu: sound and music, then Continue (and Home, in a level), how to play, the chapters,
// contact and Quit, the privacy link and the player's id. Outside a level it is the settings menu.
GameObject* BuildPauseDialog(Transform*, core::GameServices& services) {
    const float w = 600, h = 712;
    // On home it is the settings menu; anywhere else (a level, the select screens) the pause menu.
    const bool inLevel = SceneManager::GetActiveScene().buildIndex != kHomeSceneIndex;
    Frame f = MakeFrame("PauseDialog", {360, 650}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, inLevel ? "Paused" : "Settings");

    SoundAndMusic(card, w / 2, 136, services);
    Button* cont = inLevel ? TextButton(card, "Continue", 206, 300, 312, 104, "green", "Continue", 42)
                           : TextButton(card, "Continue", w / 2, 300, 500, 104, "green", "Close", 42);
    Button* home = inLevel ? TextButton(card, "HomeButton", 466, 300, 168, 104, "orange", "Home", 34) : nullptr;
    Button* howto = TextButton(card, "HowtoPlayButton", 172, 420, 244, 96, "blue", "How to play", 30);
    Button* chapter = TextButton(card, "Chapter", 428, 420, 244, 96, "orange", "Chapters", 30);
    Button* contact = TextButton(card, "ContactUs", 172, 530, 244, 96, "blue", "Contact us", 30);
    Button* quit = TextButton(card, "Quit", 428, 530, 244, 96, "pink", "Quit", 30);
    Button* privacy = LinkButton(card, "PrivacyBtn", w / 2, 624, 320, "Privacy policy");
    ClickSound(privacy, services);
    Text* id = Label(card, "IdLab", w / 2, 668, 400, 34, "", kBodyFont, 22, theme::kCardMuted);
    id->gameObject()->SetActive(false);

    auto* holder = f.root->AddComponent<::ui::PauseDialog>();
    Setup(holder, f, core::DialogType::Pause, title->gameObject());
    holder->HowtoPlayButton = howto;
    holder->Continue = cont;
    cont->gameObject()->AddComponent<::ui::DefaultButton>();
    holder->Chapter = chapter;
    holder->Home = home;
    holder->Quit = quit;
    holder->ContactUs = contact;
    holder->PrivacyBtn = privacy;
    holder->IdLab = id;
    holder->privacyUrl = core::GameSettings::Get().privacyUrlPause;
    // Until the chapter screen exists, the chapter button leads to the title screen.
    holder->chapterSceneIndex = SceneManager::Has(::ui::PausePanel::kChapterScene) ? ::ui::PausePanel::kChapterScene : 0;

    auto* panel = static_cast<::ui::PausePanel*>(holder->Create());
    // A desktop player expects Quit to quit.
    quit->onClick.Add(panel, [panel] {
        panel->PlayButton();
        panel->OnQuitClick();
    });
    return f.root;
}

// The settings menu: sound and music, how to play, the privacy link and a close button.
GameObject* BuildSettingDialog(Transform*, core::GameServices& services) {
    const float w = 560, h = 690;
    Frame f = MakeFrame("SettingDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Settings");
    Button* close = IconButton(card, "CloseBtn", w - 22, 22, 84, "ui/icon_close.svg");

    SoundAndMusic(card, w / 2, 140, services);
    // Reading and colours: each button shows its setting and steps it on a press.
    auto* access = card->gameObject()->AddComponent<::ui::AccessibilitySettings>();
    access->textSizeButton = TextButton(card, "TextSizeButton", w / 2, 300, 440, 84, "grey", "", 30);
    access->textSizeLabel = access->textSizeButton->gameObject()->GetComponentInChildren<Text>();
    access->colourButton = TextButton(card, "ColourSafeButton", w / 2, 400, 440, 84, "grey", "", 30);
    access->colourLabel = access->colourButton->gameObject()->GetComponentInChildren<Text>();
    ClickSound(access->textSizeButton.Get(), services);
    ClickSound(access->colourButton.Get(), services);
    Label(card, "ColourNote", w / 2, 462, w - 60, 30, "Colours change from the next screen on", kLabelFont,
          20, theme::kCardMuted);
    Button* howto = TextButton(card, "HowtoPlayButton", w / 2, 540, 440, 100, "blue", "How to play", 36);
    Button* privacy = LinkButton(card, "PrivacyBtn", w / 2, 635, 320, "Privacy policy");
    ClickSound(privacy, services);

    auto* holder = f.root->AddComponent<::ui::SettingDialog>();
    Setup(holder, f, core::DialogType::Settings, title->gameObject());
    holder->HowtoPlayButton = howto;
    holder->PrivacyBtn = privacy;
    holder->CloseBtn = close;
    holder->privacyUrl = core::GameSettings::Get().privacyUrlSettings;
    holder->Create();
    return f.root;
}

}  // namespace content
