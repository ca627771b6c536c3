#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/DialogType.h"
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
class PanelManager : public engine::Component {
  public:
    static inline PanelManager* instance = nullptr;

    engine::Ref<BasePanel> current;
    // Template names indexed by DialogType value; an empty name: no template.
    std::vector<std::string> baseDialogs;
    engine::Event<> onDialogsOpened;  // every show
    engine::Event<> onDialogsClosed;  // the last open dialog began to close

    void Awake() override;
    void OnDestroy() override;

    void ShowDialog(core::DialogType type);
    // Whether the dialog was shown: false without a template or when refused.
    bool ShowDialog(core::DialogType type, core::DialogShow option);
    bool ShowDialog(BasePanel* dialog, core::DialogShow option);
    // A fresh copy of the type's template at the manager's position, not yet shown; null (logged)
    // without a template.
    BasePanel* GetDialog(core::DialogType type);
    bool ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOkListener,
                      core::DialogShow option);
    void CloseCurrentDialog();
    // Closes the front dialog only when it has this type.
    void CloseDialog(core::DialogType type);
    bool IsDialogShowing();
    bool IsDialogShowing(core::DialogType type);

    void OnOneDialogOpened(BasePanel* dialog);
    void OnOneDialogClosed(BasePanel* dialog);

    // The open dialogs, front first.
    std::vector<BasePanel*> Dialogs();
    // The template name registered for a type, or empty.
    const std::string& TemplateOf(core::DialogType type) const;

  private:
    // Drops stack entries whose dialogs are gone, and a front dialog that is gone.
    void Prune();
    std::vector<engine::Ref<BasePanel>> dialogs_;  // bottom first
};

}  // namespace ui
