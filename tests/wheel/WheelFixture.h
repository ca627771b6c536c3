/*
 * Builds a working letter wheel without the rest of the game and drives it with injected pointer
 * input. BuildScene wires wheel, line and preview together and records released words; a test then
 * loads a level, swipes by slot index and reads the state. Load comes before the slot helpers,
 * which look up positions the level provides. Injected input takes effect when a frame runs, so
 * each pointer helper ends with InputFrame.
 */
#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/WheelTemplates.h"
#include "board/DrawLine.h"
#include "core/LevelData.h"
#include "board/PanObject.h"
#include "board/TextPreview.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "net/ConfigManager.h"
#include "tests/support/FakeServices.h"

// The game scene's wheel, line and preview as the scene wrapper wires them, on a fresh store.
class WheelTest : public EngineTest {
protected:
    board::PanObject* pan = nullptr;
    board::DrawLine* line = nullptr;
    board::TextPreview* preview = nullptr;
    // Released words in order; a release with nothing selected adds an empty string.
    std::vector<std::string> judged;
    testing_support::FakeServices fakes;

    void SetUp() override {
        EngineTest::SetUp();
        // Letter orders are stored per level, and Load would take one left by an earlier test
        // instead of the seeded order.
        engine::PlayerPrefs::DeleteAll();
        BuildScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    void BuildScene() {
        using namespace engine;
        // ScreenOf converts through Camera::main(), so the scene needs a camera.
        CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* canvas = CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* wheel = content::BuildWheel(canvas->transform());
        preview = content::BuildTextPreview(canvas->transform())->GetComponent<board::TextPreview>();
        GameObject* drawer = content::BuildLineDrawer(nullptr);
        line = drawer->AddComponent<board::DrawLine>();
        line->services = &fakes.services;
        line->textPreview = preview;
        line->glowRenderer = drawer->transform()->Find("Glow")->gameObject()->GetComponent<LineRenderer>();
        line->onWordReleased.Add([this](const std::string& w) { judged.push_back(w); });
        pan = wheel->AddComponent<board::PanObject>();
        pan->centerPoint = wheel->transform()->Find("CenterPoint");
        pan->letterDiscRadius = content::kWheelLetterDiscLocal;
        pan->textPreview = preview;
        pan->line = line;
        // Wheel and line point at each other, so this half of the link waits until pan exists.
        line->pan = pan;
    }

    // Loads a level of these letters at this level index and lets the letters reach their slots.
    void Load(const std::string& letters, int levelIndex = 0) {
        core::GameLevel level;
        level.word = letters;
        // The same three numbers key the stored letter order, read back as GetPanWordIndexes(0, 0,
        // levelIndex).
        pan->Load(level, {0, 0, levelIndex});
        Frames(2);
    }

    engine::Vec2 ScreenOf(engine::Vec3 world) const { return engine::Camera::main()->WorldToScreenPoint(world); }
    engine::Vec2 SlotScreen(int slot) const { return ScreenOf(pan->letterPositions.at(slot)); }

    void Press(engine::Vec2 screen) {
        engine::Input::InjectPointerDown(screen);
        InputFrame();
    }
    void MoveTo(engine::Vec2 screen) {
        engine::Input::InjectPointerMove(screen);
        InputFrame();
    }
    void Release() {
        // Lifts where the pointer already is, so the release adds no movement that could select
        // another slot.
        engine::Input::InjectPointerUp(engine::Input::mousePosition());
        InputFrame();
    }
    // A finger that lands on the first slot, moves straight onto each next one, and stays down.
    void SwipeSlots(const std::vector<int>& slots) {
        // The list must not be empty, as at(0) throws. Every slot gets a frame of its own.
        Press(SlotScreen(slots.at(0)));
        for (size_t i = 1; i < slots.size(); ++i) MoveTo(SlotScreen(slots[i]));
    }
    std::string LettersOf(const std::vector<int>& slots) const {
        std::string s;
        for (int slot : slots) s += pan->LetterAtSlot(slot);
        return s;
    }
    static void InputFrame() {
        Frame();
        // Comes after the update, so objects see the injected events before the input frame is
        // closed.
        engine::Input::EndFrame();
    }
};
