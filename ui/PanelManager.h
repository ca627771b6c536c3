#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DialogType.h"
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace ui {

class BasePanel;

// Opens every dialog of the game: makes it fresh from its template, keeps the stack of open
// dialogs with the front one as `current`, and tells the overlay when dialogs open and when the
// last one has closed. Lives on the long-lived root object. Main thread only.
//
// Dialogs belong to the scene that was active when they opened; entries of dialogs destroyed
// with their scene are dropped whenever the stack is read.
//
// It is the dialog service of the game: Install() puts it into the services object that every
// scene hands on, and it takes itself out again when destroyed.
class PanelManager : public engine::Component, public core::IDialogService {
  public:
    mutable engine::Ref<BasePanel> current;
    // Template names indexed by DialogType value; an empty name: no template.
    std::vector<std::string> baseDialogs;
    engine::Event<> onDialogsOpened;  // every show
    engine::Event<> onDialogsClosed;  // the last open dialog began to close

    // Becomes the dialog service of `services` (which must outlive it or see it destroyed first).
    void Install(core::GameServices& services);
    // The manager installed in `services`, or null when another service answers there.
    static PanelManager* Of(const core::GameServices& services);
    // Where this manager is installed (null before Install): dialogs reach the other services here.
    core::GameServices* installedServices() const { return services_; }
    void OnDestroy() override;

    void ShowDialog(core::DialogType type);
    // Whether the dialog was shown: false without a template or when refused.
    bool ShowDialog(core::DialogType type, core::DialogShow option) override;
    bool ShowDialog(BasePanel* dialog, core::DialogShow option);
    // A fresh copy of the type's template at the manager's position, not yet shown; null (logged)
    // without a template.
    BasePanel* GetDialog(core::DialogType type);
    bool ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOkListener,
                      core::DialogShow option) override;
    bool ShowYesNoDialog(const std::string& title, const std::string& content, const std::string& yes,
                         const std::string& no, std::function<void()> onYes,
                         core::DialogShow option) override;
    void CloseCurrentDialog() override;
    // Closes the front dialog only when it has this type.
    void CloseDialog(core::DialogType type) override;
    bool IsDialogShowing() const override;
    bool IsDialogShowing(core::DialogType type) const override;
    bool TookBackKey() const override;
    void ClaimBackKey() override;
    // The back key (Escape) closes the meaning card when it is up (it sits above every dialog);
    // otherwise the front dialog unless it opened in this very frame (the same press that opened
    // it) or it has `enableEscape` off.
    void Update() override;

    void OnOneDialogOpened(BasePanel* dialog);
    void OnOneDialogClosed(BasePanel* dialog);

    // The open dialogs, front first.
    std::vector<BasePanel*> Dialogs() const;
    // The template name registered for a type, or empty.
    const std::string& TemplateOf(core::DialogType type) const;

  private:
    // Drops stack entries whose dialogs are gone, and a front dialog that is gone.
    void Prune() const;
    mutable std::vector<engine::Ref<BasePanel>> dialogs_;  // bottom first
    core::GameServices* services_ = nullptr;              // where this manager is installed
    int64_t backKeyFrame_ = -1;                           // the frame whose back key closed a dialog
};

}  // namespace ui
