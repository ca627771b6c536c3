#include "content/ShellScript.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/SceneTemplateHolder.h"
#include "content/DesktopSheets.h"
#include "core/DialogType.h"
#include "core/GameServices.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/InputDriver.h"
#include "engine/platform/ScriptRunner.h"
#include "ui/BasePanel.h"
#include "ui/CoinFlight.h"
#include "ui/PanelManager.h"
#include "ui/Toast.h"

namespace content {
using namespace engine;
using R = ScriptRunner::Result;

namespace {
// How long `tap` waits for a dialog's show animation before tapping anyway.
constexpr int kIdleWaitFrames = 90;

// The front dialog comes first, which the callers rely on when they read front(). A missing
// manager and an empty stack both give an empty list.
std::vector<::ui::BasePanel*> OpenDialogs(const core::GameServices& services) {
    const ::ui::PanelManager* m = ::ui::PanelManager::Of(services);
    if (!m || !m->IsDialogShowing()) return {};
    return m->Dialogs();
}

std::string StackText(const core::GameServices& services) {
    std::string out;
    for (const ::ui::BasePanel* d : OpenDialogs(services)) {
        if (!out.empty()) out += ", ";
        out += core::DialogTypeName(d->dialogType);
    }
    return out.empty() ? "no dialog" : out;
}

// Empty pieces are dropped, so "/Card//Quit/" gives Card and Quit, and "/" gives nothing.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// An active object below `root` (root included) named like the path's first part, then down
// through active children by the rest of it.
GameObject* FindBelow(Transform* root, const std::vector<std::string>& parts) {
    // Needs at least one part. An inactive or dying object rules out its whole subtree.
    GameObject* go = root->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return nullptr;
    if (go->name() == parts[0]) {
        Transform* t = root;
        for (size_t i = 1; t && i < parts.size(); ++i) {
            Transform* next = nullptr;
            // The first part may match at any depth, but later parts must be direct children.
            // There is no break, so among active siblings of the same name the last one wins.
            for (Transform* child : t->children())
                if (child->gameObject()->name() == parts[i] && child->gameObject()->activeInHierarchy()) next = child;
            t = next;
        }
        if (t) return t->gameObject();
    }
    // Also reached when the first name matched but the rest of the path did not, so a deeper
    // object of the same name still gets its chance.
    for (Transform* child : root->children())
        if (GameObject* hit = FindBelow(child, parts)) return hit;
    return nullptr;
}

// Taps an object; inside an open dialog it waits for the dialog's show animation to settle, so
// the press and the release land on the same spot.
R Tap(const core::GameServices& services, const std::vector<std::string>& a) {
    const std::vector<std::string> parts = SplitPath(a[0]);
    if (parts.empty()) return R::Fail("tap: no object named");
    GameObject* target = nullptr;
    Ref<::ui::BasePanel> owner;
    const std::vector<::ui::BasePanel*> dialogs = OpenDialogs(services);
    // A sheet of the outside services covers every dialog.
    for (Transform* sheet : OpenSheets()) {
        if ((target = FindBelow(sheet, parts))) break;
    }
    // A hit in a sheet swaps in an empty list, which skips the dialogs and leaves owner null, so
    // no dialog animation is waited for.
    for (::ui::BasePanel* d : target ? std::vector<::ui::BasePanel*>{} : dialogs) {
        if ((target = FindBelow(d->transform(), parts))) {
            owner = d;
            break;
        }
    }
    if (!target) {
        // The scene is searched last. A match found here while a dialog is open counts as covered,
        // and the command fails instead of tapping through the dialog.
        target = GameObject::Find(a[0]);
        if (!target) return R::Fail("tap: no active object " + a[0]);
        if (!dialogs.empty())
            return R::Fail("tap: " + a[0] + " lies under the open dialog " +
                           std::string(core::DialogTypeName(dialogs.front()->dialogType)));
    }
    struct State {
        Ref<GameObject> target;
        Ref<::ui::BasePanel> owner;
        int waited = 0;
        std::function<bool()> tap;
    };
    // Shared state, because the callable is polled after Tap has returned. The Refs let it notice
    // a target or dialog destroyed in the meantime.
    auto state = std::make_shared<State>(State{target, owner, 0, {}});
    return R::Wait([state] {
        if (!state->tap) {
            ::ui::BasePanel* d = state->owner.Get();
            // The counter allows 90 polls of waiting, and the next one goes on even if the dialog
            // is still moving. A dialog that has gone is not waited for.
            if (d && !d->IsIdle() && state->waited++ < kIdleWaitFrames) return false;
            GameObject* go = state->target.Get();
            // Returning true ends the wait, so a target destroyed meanwhile gets no tap.
            if (!go) return true;
            // The screen position is read this late so that it reflects where the animation left
            // the object. Later polls drive the tap until it reports that it is done.
            state->tap = InputDriver::Tap(InputDriver::ObjectToScreen(go));
            return false;
        }
        return state->tap();
    });
}

// The dialog type and show mode named by a script; false when a name is unknown.
bool ParseDialogType(const std::string& name, core::DialogType* out) {
    // Tries the enum values from 0 up to SettingPanel against their own names, so no second name
    // table is needed. A type numbered after SettingPanel would not be found; the bound must move
    // with the enum.
    for (int v = 0; v <= static_cast<int>(core::DialogType::SettingPanel); ++v) {
        const auto type = static_cast<core::DialogType>(v);
        if (core::DialogTypeName(type) == name) {
            *out = type;
            return true;
        }
    }
    return false;
}

// Matches the exact spelling, case included, and leaves *out untouched on failure, so the caller's
// default survives.
bool ParseShowMode(const std::string& name, core::DialogShow* out) {
    static constexpr std::pair<const char*, core::DialogShow> kModes[] = {
        {"DONT_SHOW_IF_OTHERS_SHOWING", core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING},
        {"REPLACE_CURRENT", core::DialogShow::REPLACE_CURRENT},
        {"STACK", core::DialogShow::STACK},
        {"SHOW_PREVIOUS", core::DialogShow::SHOW_PREVIOUS},
        {"OVER_CURRENT", core::DialogShow::OVER_CURRENT},
    };
    for (const auto& [text, mode] : kModes) {
        if (name == text) {
            *out = mode;
            return true;
        }
    }
    return false;
}

// The shell's toast itself, for the script's checks of its queue.
::ui::Toast* ShellToast() {
    GameObject* go = GameObject::Find("Toast");
    return go ? go->GetComponent<::ui::Toast>() : nullptr;
}

Transform* FlyLayer() {
    GameObject* go = GameObject::Find("TextFly");
    return go ? go->transform() : nullptr;
}
}  // namespace

void RegisterShellScriptCommands(const core::GameServices& services) {
    const core::GameServices* sv = &services;  // lives for the whole run
    ScriptRunner::RegisterCommand("tap", 1, 1, "tap OBJECT", [sv](const std::vector<std::string>& a) { return Tap(*sv, a); });
    ScriptRunner::RegisterCommand("expect dialog", 1, 1, "expect dialog NAME", [sv](const std::vector<std::string>& a) {
        const auto dialogs = OpenDialogs(*sv);
        if (!dialogs.empty() && core::DialogTypeName(dialogs.front()->dialogType) == a[0]) return R::Ok();
        return R::Fail("expected dialog " + a[0] + " in front, saw " + StackText(*sv));
    });
    // Commands are named by at most two words: "expect no" takes the word "dialog".
    ScriptRunner::RegisterCommand("expect no", 1, 1, "expect no dialog", [sv](const std::vector<std::string>& a) {
        if (a[0] != "dialog") return R::Fail("usage: expect no dialog");
        if (OpenDialogs(*sv).empty()) return R::Ok();
        return R::Fail("expected no dialog, saw " + StackText(*sv));
    });
    ScriptRunner::RegisterCommand("expect toast", 1, 1, "expect toast \"TEXT\"", [](const std::vector<std::string>& a) {
        const ::ui::Toast* toast = ShellToast();
        if (!toast) return R::Fail("expect toast: there is no toast");
        if (toast->isShowing && toast->Current() == a[0]) return R::Ok();
        return R::Fail("expected toast \"" + a[0] + "\", saw " +
                       (toast->isShowing ? "\"" + toast->Current() + "\"" : std::string("none")));
    });
    ScriptRunner::RegisterCommand("show dialog", 1, 2, "show dialog NAME [MODE]", [sv](const std::vector<std::string>& a) {
        core::DialogType type{};
        core::DialogShow mode = core::DialogShow::REPLACE_CURRENT;
        if (!ParseDialogType(a[0], &type)) return R::Fail("show dialog: no dialog type " + a[0]);
        if (a.size() > 1 && !ParseShowMode(a[1], &mode)) return R::Fail("show dialog: no show mode " + a[1]);
        ::ui::PanelManager* m = ::ui::PanelManager::Of(*sv);
        if (!m) return R::Fail("show dialog: no dialog manager");
        m->ShowDialog(type, mode);  // a refusal is the mode's answer; the next expectation checks it
        return R::Ok();
    });
    // An OK dialog stacked on whatever is open; its button closes it.
    ScriptRunner::RegisterCommand("show ok", 2, 2, "show ok \"TITLE\" \"TEXT\"", [sv](const std::vector<std::string>& a) {
        ::ui::PanelManager* m = ::ui::PanelManager::Of(*sv);
        if (!m) return R::Fail("show ok: no dialog manager");
        Ref<::ui::PanelManager> manager = m;
        const bool shown = m->ShowOkDialog(a[0], a[1], [manager] {
            if (::ui::PanelManager* pm = manager.Get()) pm->CloseDialog(core::DialogType::Ok);
        }, core::DialogShow::STACK);
        return shown ? R::Ok() : R::Fail("show ok: the OK dialog did not open (see the log)");
    });
    ScriptRunner::RegisterCommand("toast", 1, 2, "toast \"TEXT\" [SECONDS]", [](const std::vector<std::string>& a) {
        double seconds = 1.5;
        if (a.size() > 1 && (!ParseDouble(a[1], &seconds) || seconds < 0))
            return R::Fail("toast needs seconds >= 0, got " + a[1]);
        ::ui::Toast* toast = ShellToast();
        if (!toast) return R::Fail("toast: there is no toast");
        toast->ShowMessage(a[0], static_cast<float>(seconds));
        return R::Ok();
    });
    // Pays and launches coins as the game's launchers do: type 0 pays 25 a coin (bonus-word claim),
    // type 1 pays 5 (level complete), other types nothing.
    ScriptRunner::RegisterCommand("fly coins", 3, 4, "fly coins N X Y [TYPE]", [sv](const std::vector<std::string>& a) {
        int count = 0, type = 0;
        double x = 0, y = 0;
        if (!ParseInt(a[0], &count) || count < 1 || count > 100) return R::Fail("fly coins needs 1..100 coins, got " + a[0]);
        if (!ParseDouble(a[1], &x) || !ParseDouble(a[2], &y)) return R::Fail("fly coins needs a design point X Y");
        if (a.size() > 3 && (!ParseInt(a[3], &type) || type < 0)) return R::Fail("fly coins needs a type >= 0, got " + a[3]);
        Transform* layer = FlyLayer();
        if (!layer) return R::Fail("fly coins: this scene has no fly layer");
        ::ui::CoinFlight flight;
        flight.start = Vec3(Camera::DesignToWorld({float(x), float(y)}));
        flight.count = count;
        flight.coins = count * (type == 0 ? 25 : type == 1 ? 5 : 0);
        flight.startScale = type == 1 ? Vec3{1.2f, 1.2f, 1} : Vec3{0.5f, 0.5f, 0.5f};
        flight.endScale = 0.7f;
        flight.spriteTemplate = board::SceneTemplateHolder::kRubyFlyTemplate;
        flight.parent = layer;
        flight.services = sv;
        if (!::ui::FlyCoins(layer, flight)) return R::Fail("fly coins: the coins could not be launched (see the log)");
        if (flight.coins > 0) sv->Play().CreditCoins(flight.coins, {core::LedgerReason::Script});
        return R::Ok();
    });
    ScriptRunner::AddDumpField([sv](nlohmann::json& j) {
        nlohmann::json stack = nlohmann::json::array();
        for (const ::ui::BasePanel* d : OpenDialogs(*sv)) stack.push_back(std::string(core::DialogTypeName(d->dialogType)));
        j["dialogs"] = stack;
        if (const ::ui::Toast* toast = ShellToast()) {
            j["toast"] = toast->isShowing ? nlohmann::json(toast->Current()) : nlohmann::json(nullptr);
            nlohmann::json queue = nlohmann::json::array();
            for (const ::ui::AToast& t : toast->queue) queue.push_back(t.msg);
            j["toasts"] = queue;
        }
    });
}

}  // namespace content
