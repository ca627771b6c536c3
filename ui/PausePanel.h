#pragma once
#include <string>

#include "engine/core/Object.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ui {

// The panel of the pause and settings dialogs.
class PausePanel : public BasePanel {
  public:
    static constexpr int kChapterScene = 2;
    static constexpr int kHomeScene = 1;
    // Where OnMenuClick goes (the chapter-select scene unless the template says otherwise).
    int menuSceneIndex = kChapterScene;

    void OnContinueClick();
    void OnQuitClick();
    void OnMenuClick();
    void OnHomeClick();
    void OnShareClick();
    void OnHowToPlayClick();
    void OnShowContactUs();
};

// The pause menu: how to play, continue, the chapters, contact, privacy policy, and the player's
// server id (shown only once the server has given one).
class PauseDialog : public BaseDialog {
  public:
    engine::Ref<engine::Button> HowtoPlayButton, Continue, Chapter, Quit, ContactUs, PrivacyBtn;
    engine::Ref<engine::Button> Home;  // in a level only
    engine::Ref<engine::Text> IdLab;
    std::string privacyUrl;  // a setting; empty opens nothing
    int chapterSceneIndex = PausePanel::kChapterScene;

    void Start() override;

  protected:
    BasePanel* MakePanel() override;
    void Connect(BasePanel* panel) override;
};

// The smaller settings menu: how to play, privacy policy, close.
class SettingDialog : public BaseDialog {
  public:
    engine::Ref<engine::Button> HowtoPlayButton, PrivacyBtn, CloseBtn;
    std::string privacyUrl;  // a setting of its own; empty opens nothing

  protected:
    BasePanel* MakePanel() override;
    void Connect(BasePanel* panel) override;
};

// Opens a privacy page in the browser; an empty address is logged and opens nothing.
void OpenPrivacyPage(const std::string& url);

}  // namespace ui
