#include "ui/PanelManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "presentation/CExtension.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"

namespace ui {
using core::DialogShow;
using core::DialogType;
using namespace engine;

namespace {
// Destruction takes effect at the end of the frame, so a reference may still resolve to a dialog
// that is already doomed; the panel and its object can each be marked separately.
bool Gone(const Ref<BasePanel>& ref) {
    const BasePanel* p = ref.Get();
    return !p || p->IsDestroyPending() || p->gameObject()->IsDestroyPending();
}
}  // namespace

void PanelManager::Install(core::GameServices& services) {
    // The services object does not own the manager: the manager's object does.
    services.SetDialogs(std::shared_ptr<core::IDialogService>(std::shared_ptr<void>(), this));
    // Remembered for OnDestroy, which must withdraw the non-owning pointer before it dangles.
    services_ = &services;
}

PanelManager* PanelManager::Of(const core::GameServices& services) {
    return dynamic_cast<PanelManager*>(&services.Dialogs());
}

void PanelManager::OnDestroy() {
    // Another service may have been installed since; that one is left in place.
    if (services_ && Of(*services_) == this) services_->SetDialogs(nullptr);
    services_ = nullptr;
}

// Const so that the queries can call it too; the surviving entries keep their order.
void PanelManager::Prune() const {
    std::erase_if(dialogs_, Gone);
    if (Gone(current)) current.Reset();
}

const std::string& PanelManager::TemplateOf(DialogType type) const {
    static const std::string kNone;
    const auto index = static_cast<size_t>(type);
    return index < baseDialogs.size() ? baseDialogs[index] : kNone;
}

BasePanel* PanelManager::GetDialog(DialogType type) {
    const std::string& name = TemplateOf(type);
    if (name.empty() || !Templates::Has(name)) {
        Log::Error(Cat("PanelManager: no template for the dialog ", core::DialogTypeName(type)));
        return nullptr;
    }
    GameObject* go = Templates::Instantiate(name, nullptr);
    if (!go) return nullptr;
    go->transform()->SetPosition(transform()->position());
    go->transform()->SetRotation(transform()->rotation());
    auto* holder = go->GetComponent<BaseDialog>();
    if (!holder) {
        Log::Error("PanelManager: the template " + name + " has no dialog holder");
        go->SetActive(false);
        Destroy(go);
        return nullptr;
    }
    BasePanel* panel = holder->Create();
    panel->manager = this;
    // A mismatch is only logged. The panel keeps its own type, and that is the one CloseDialog and
    // IsDialogShowing(type) compare.
    if (panel->dialogType != type)
        Log::Warning(Cat("PanelManager: the template ", name, " says it is ", core::DialogTypeName(panel->dialogType),
                         ", listed as ", core::DialogTypeName(type)));
    return panel;
}

void PanelManager::ShowDialog(DialogType type) { ShowDialog(type, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }

bool PanelManager::ShowDialog(DialogType type, DialogShow option) {
    Prune();
    // A refused copy would still be built; don't make one that cannot show.
    if (option == DialogShow::DONT_SHOW_IF_OTHERS_SHOWING && current) return false;
    BasePanel* dialog = GetDialog(type);
    return dialog && ShowDialog(dialog, option);
}

// Takes charge of a copy already built: it is either shown or, when refused, destroyed. For
// example, with A in front, STACK hides A and leaves the stack as A, B; closing B brings A back
// through SHOW_PREVIOUS.
bool PanelManager::ShowDialog(BasePanel* dialog, DialogShow option) {
    Prune();
    if (!dialog) return false;
    if (BasePanel* front = current.Get()) {
        switch (option) {
            case DialogShow::STACK:
                front->Hide();
                break;
            case DialogShow::REPLACE_CURRENT:
                // Runs OnOneDialogClosed at once: the dialog beneath, if any, shows again.
                front->Close();
                break;
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // Unseen: not even for the one frame before the end-of-frame destroy.
                dialog->gameObject()->SetActive(false);
                Destroy(dialog->gameObject());
                return false;
            // A returning dialog is already on the stack with its handlers attached, so it is
            // neither pushed nor subscribed again.
            case DialogShow::SHOW_PREVIOUS:
                current = dialog;
                dialog->Show();
                onDialogsOpened.Raise();
                return true;
            // The front dialog stays visible and keeps its place on the stack beneath the new one.
            case DialogShow::OVER_CURRENT:
                break;
        }
    } else if (option == DialogShow::SHOW_PREVIOUS) {
        current = dialog;
        dialog->Show();
        onDialogsOpened.Raise();
        return true;
    }
    // Everything is registered before Show runs: if the dialog closes during that call,
    // OnOneDialogClosed must find it as `current` and on the stack.
    current = dialog;
    dialog->onDialogOpened.Add(this, [this](BasePanel* p) { OnOneDialogOpened(p); });
    dialog->onDialogClosed.Add(this, [this](BasePanel* p) { OnOneDialogClosed(p); });
    dialogs_.push_back(dialog);
    dialog->Show();
    onDialogsOpened.Raise();
    return true;
}

// The copy is built and filled before the option is applied, so its texts are in place when it
// appears; if the option refuses it, ShowDialog destroys it.
bool PanelManager::ShowOkDialog(const std::string& title, const std::string& content,
                                std::function<void()> onOkListener, DialogShow option) {
    BasePanel* panel = GetDialog(DialogType::Ok);
    if (!panel) return false;
    if (GameObject* t = panel->title.Get()) presentation::CExtension::SetText(t, title);
    if (GameObject* m = panel->message.Get()) presentation::CExtension::SetText(m, content);
    if (auto* ok = dynamic_cast<OkPanel*>(panel)) ok->okFunc = std::move(onOkListener);
    return ShowDialog(panel, option);
}

bool PanelManager::ShowYesNoDialog(const std::string& title, const std::string& content,
                                   const std::string& yes, const std::string& no, std::function<void()> onYes,
                                   DialogShow option) {
    BasePanel* panel = GetDialog(DialogType::YesNo);
    if (!panel) return false;
    if (GameObject* t = panel->title.Get()) presentation::CExtension::SetText(t, title);
    if (GameObject* m = panel->message.Get()) presentation::CExtension::SetText(m, content);
    // Only a YesNoPanel can hold the answer's callback, so any other panel is discarded instead of
    // being shown without it.
    if (auto* question = dynamic_cast<YesNoPanel*>(panel)) {
        if (GameObject* l = question->yesLabel.Get()) presentation::CExtension::SetText(l, yes);
        if (GameObject* l = question->noLabel.Get()) presentation::CExtension::SetText(l, no);
        question->yesFunc = std::move(onYes);
    } else {
        Log::Error("PanelManager: the YesNo template has no YesNoPanel; the question is not asked");
        panel->gameObject()->SetActive(false);
        Destroy(panel->gameObject());
        return false;
    }
    return ShowDialog(panel, option);
}

void PanelManager::CloseCurrentDialog() {
    Prune();
    if (BasePanel* front = current.Get()) front->Close();
}

// Looks at the front dialog only; one of this type further down the stack stays open.
void PanelManager::CloseDialog(DialogType type) {
    Prune();
    if (BasePanel* front = current.Get(); front && front->dialogType == type) front->Close();
}

bool PanelManager::IsDialogShowing() const {
    Prune();
    return current != nullptr;
}

bool PanelManager::TookBackKey() const {
    if (backKeyFrame_ == engine::Time::frameCount()) return true;
    // Whoever reads the key before this manager's turn sees the card that the key is about to close.
    return services_ && engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
           services_->Meanings().IsShowingMeaning();
}

void PanelManager::ClaimBackKey() { backKeyFrame_ = engine::Time::frameCount(); }

void PanelManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (services_ && services_->Meanings().IsShowingMeaning()) {
        backKeyFrame_ = engine::Time::frameCount();
        services_->Meanings().HideMeaning();
        return;
    }
    Prune();
    BasePanel* front = current.Get();
    if (!front || !front->IsShowing() || !front->enableEscape) return;
    if (front->shownFrame == engine::Time::frameCount()) return;
    backKeyFrame_ = engine::Time::frameCount();
    front->OnBackKey();
}

bool PanelManager::IsDialogShowing(DialogType type) const {
    Prune();
    const BasePanel* front = current.Get();
    return front && front->dialogType == type;
}

void PanelManager::OnOneDialogOpened(BasePanel*) {}

void PanelManager::OnOneDialogClosed(BasePanel* dialog) {
    // Compared before pruning: a dialog closed without its hide animation is already marked for
    // destruction, and pruning first would forget it without showing the one beneath.
    if (!dialog || current.Get() != dialog) return;
    // Cleared first, so that listeners of onDialogsClosed find no dialog showing.
    current.Reset();
    // The closing dialog is the top entry; removing it by identity also copes with a stack that
    // lost entries to a scene load.
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (it->Get() == dialog) {
            // A reverse iterator's base lies one element further on, hence the step: in A, B, C
            // with `it` at C, it.base() is the end and std::next(it).base() is C.
            dialogs_.erase(std::next(it).base());
            break;
        }
    }
    // Entries beneath may be gone as well; after this the last one, if any, can be shown.
    Prune();
    if (dialogs_.empty()) {
        onDialogsClosed.Raise();
        return;
    }
    ShowDialog(dialogs_.back().Get(), DialogShow::SHOW_PREVIOUS);
}

// Lists the front of the stack first: a stack of A, B, C gives C, B, A.
std::vector<BasePanel*> PanelManager::Dialogs() const {
    Prune();
    std::vector<BasePanel*> out;
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) out.push_back(it->Get());
    return out;
}

}  // namespace ui
