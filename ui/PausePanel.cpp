#include "ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/GameData.h"
#include "ui/PanelManager.h"
#include "ui/Utils.h"

namespace ui {
using core::DialogShow;
using core::DialogType;
using namespace engine;

namespace {
void Open(PausePanel* panel, DialogType type) {
    // REPLACE_CURRENT asks the manager to put the new dialog in this one's place, which is why the
    // callers don't call Close themselves.
    if (PanelManager* m = panel->manager.Get()) m->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    else Log::Error(Cat("PausePanel: no dialog manager to open ", core::DialogTypeName(type)));
}

// Binds a button to a panel operation for as long as the panel lives.
template <typename F>
void Bind(const Ref<Button>& button, PausePanel* panel, F op) {
    // A button the template leaves unset is skipped, so one Connect serves layouts with and
    // without Home.
    if (Button* b = button.Get()) b->onClick.Add(panel, [panel, op] { (panel->*op)(); });
}
}  // namespace

void PausePanel::OnContinueClick() {
    PlayButton();
    Close();
}

void PausePanel::OnQuitClick() {
    Log::Info("PausePanel: quit");
    Device::RequestQuit();
}

void PausePanel::OnMenuClick() {
    Utils::LoadScene(Services(), menuSceneIndex, true);
    PlayButton();
    Close();
}

void PausePanel::OnHomeClick() {
    Utils::LoadScene(Services(), kHomeScene, true);
    PlayButton();
    Close();
}

void PausePanel::OnShareClick() {
    PlayButton();
    Close();
}

void PausePanel::OnHowToPlayClick() {
    PlayButton();
    Open(this, DialogType::HowtoPlay);
}

void PausePanel::OnShowContactUs() {
    PlayButton();
    Open(this, DialogType::ContactUs);
}

void OpenPrivacyPage(const std::string& url) {
    if (url.empty()) {
        Log::Warning("Privacy policy: no address is set");
        return;
    }
    Device::OpenUrl(url);
}

BasePanel* PauseDialog::MakePanel() {
    auto* panel = AddPanel<PausePanel>();
    // Copied once here: changing `chapterSceneIndex` after the panel is made does not alter where
    // OnMenuClick goes.
    panel->menuSceneIndex = chapterSceneIndex;
    return panel;
}

void PauseDialog::Connect(BasePanel* base) {
    // The unchecked cast relies on MakePanel having added a PausePanel; change the two together.
    auto* panel = static_cast<PausePanel*>(base);
    Bind(HowtoPlayButton, panel, &PausePanel::OnHowToPlayClick);
    Bind(Continue, panel, &PausePanel::OnContinueClick);
    Bind(Chapter, panel, &PausePanel::OnMenuClick);
    Bind(Home, panel, &PausePanel::OnHomeClick);
    Bind(ContactUs, panel, &PausePanel::OnShowContactUs);
    // Bound to the dialog, not the panel, because the listener reads the dialog's `privacyUrl`,
    // and does so at the click.
    if (Button* b = PrivacyBtn.Get()) b->onClick.Add(this, [this] { OpenPrivacyPage(privacyUrl); });
    // Quit is the template's to bind.
}

void PauseDialog::Start() {
    Text* label = IdLab.Get();
    if (!label) return;
    // Read once, at Start: id 42 shows "ID : 42", while 0 hides the label's whole object.
    const int id = net::GameData::Instance().UserId;
    label->text = Cat("ID : ", id);
    label->gameObject()->SetActive(id != 0);
}

BasePanel* SettingDialog::MakePanel() { return AddPanel<PausePanel>(); }

void SettingDialog::Connect(BasePanel* base) {
    auto* panel = static_cast<PausePanel*>(base);
    Bind(HowtoPlayButton, panel, &PausePanel::OnHowToPlayClick);
    if (Button* b = PrivacyBtn.Get()) b->onClick.Add(this, [this] { OpenPrivacyPage(privacyUrl); });
    if (Button* b = CloseBtn.Get()) {
        b->onClick.Add(panel, [panel] {
            panel->PlayButton();
            panel->Close();
        });
    }
}

}  // namespace ui
