/*
 * Gives the UI tests a running shell to drive: opening dialogs, pressing their buttons, stepping
 * time and reading back the result. SetUp builds the root object against `services` and takes the
 * panel manager from it, and the helpers then go through that manager or search the object tree by
 * name. Nothing advances on its own, so a test must step frames before it checks anything
 * animated.
 */
#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/GameMaster.h"
#include "core/Global.h"
#include "core/GameServices.h"
#include "core/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "net/GameData.h"
#include "ui/BasePanel.h"
#include "ui/PanelManager.h"
#include "ui/PanelOverlay.h"
#include "ui/ScreenHelper.h"
#include "ui/Toast.h"

// The real root object with its dialog templates, overlay, toast and fader, on two empty scenes
// (0 and 1), stepped at 60 frames a second.
class ShellTest : public EngineTest {
  protected:
    core::GameServices services;
    ui::PanelManager* manager = nullptr;
    int opened = 0, closed = 0;

    void SetUp() override {
        EngineTest::SetUp();
        // Reset here as well as at declaration, because a test may call TearDown and SetUp again
        // between its cases.
        opened = closed = 0;
        core::Prefs::DeleteAll();
        net::GameData::Instance().UserId = 0;
        engine::SceneManager::Register(0, "one", [] { engine::CreateObject("SceneOne"); });
        engine::SceneManager::Register(1, "two", [] { engine::CreateObject("SceneTwo"); });
        engine::SceneManager::LoadSceneNow(0);
        content::EnsureGameMaster(services);
        // Must follow EnsureGameMaster, which puts the manager into `services`.
        manager = ui::PanelManager::Of(services);
        manager->onDialogsOpened.Add([this] { ++opened; });
        manager->onDialogsClosed.Add([this] { ++closed; });
        Frame();
    }
    void TearDown() override {
        EngineTest::TearDown();  // the world goes before `services`
        core::Prefs::DeleteAll();
    }

    // The open dialogs' types, front first.
    std::vector<core::DialogType> Stack() const {
        std::vector<core::DialogType> out;
        for (const ui::BasePanel* d : manager->Dialogs()) out.push_back(d->dialogType);
        return out;
    }
    // Null counts as not visible, so a destroyed panel's empty Ref can be passed in.
    static bool Visible(const ui::BasePanel* d) { return d && d->gameObject()->activeInHierarchy(); }
    bool OverlayOn() const {
        auto* o = engine::GameObject::Find("DialogOverlay")->GetComponent<ui::PanelOverlay>();
        return o->IsOn();
    }
    // Returns the panel even when the mode makes ShowDialog refuse it, so check Stack() or
    // Visible() for the outcome.
    ui::BasePanel* Open(core::DialogType type, core::DialogShow mode) {
        ui::BasePanel* panel = manager->GetDialog(type);
        EXPECT_NE(panel, nullptr);
        manager->ShowDialog(panel, mode);
        return panel;
    }
    // Presses a button of a dialog by name, as a click does.
    static void Click(const ui::BasePanel* d, const std::string& name) {
        engine::Transform* t = FindIn(d->transform(), name);
        // A failed ASSERT leaves only this function; the calling test carries on.
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<engine::Button>()->onClick.Raise();
    }
    // Depth first, starting with the root itself; the first match wins.
    static engine::Transform* FindIn(engine::Transform* root, const std::string& name) {
        if (root->gameObject()->name() == name) return root;
        for (engine::Transform* c : root->children())
            if (engine::Transform* hit = FindIn(c, name)) return hit;
        return nullptr;
    }
    // Rounds to the nearest frame: 0.37 s is 22.2 frames, so 22 are run.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};
