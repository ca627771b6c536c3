/*
 * Gives UI tests a fresh world, helpers to build nodes, and pointer input in design pixels. The
 * pointer helpers convert the point to screen pixels, inject the event and then run a frame, so
 * the world has been updated with it when they return. The engine's state is global to the
 * process, hence the reset both before and after a test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/core/Input.h"
#include "engine/platform/InputDriver.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

// An empty world with a camera over the 720 x 1280 design area; frames of 1/60 s. UI nodes are
// placed by their centre in design pixels from the parent's top-left corner (y down).
class UiTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        Reset();
        engine::Screen::SetSize(720, 1280);
        engine::CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::ProcessState::ResetAll();
        engine::EventSystem::Get().Reset();
    }

    // The cast is unchecked: the object must have been created with a RectTransform.
    static engine::RectTransform* Rt(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }
    static engine::RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::CreateObject<engine::RectTransform>(name);
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return Rt(go);
    }
    static engine::RectTransform* Node(engine::Transform* parent, const std::string& name, float x, float y,
                                       float w, float h) {
        engine::RectTransform* rt = Rt(engine::CreateObject<engine::RectTransform>(name, parent));
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta({w, h});
        // The anchors are at the parent's top-left and y points up, so y is negated. (100, 200)
        // with size 80 x 40 covers x 60 to 140 and y 180 to 220 down from the top.
        rt->SetAnchoredPosition({x, -y});
        return rt;
    }

    // Update comes before drawing, so a frame shows its own changes. Input ends last, so that
    // Update still sees what was injected before the call.
    static void Frame() {
        engine::World::Get().Update(kStep);
        if (engine::Graphics::Get().Ready())
            engine::Graphics::Get().DrawFrame(engine::Color::Black());
        else
            engine::Canvas::ForceUpdateCanvases();
        engine::World::Get().EndFrame();
        engine::Input::EndFrame();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static engine::Vec2 Screen(float x, float y) { return engine::InputDriver::DesignToScreen({x, y}); }
    static void Press(float x, float y) {
        engine::Input::InjectPointerDown(Screen(x, y));
        Frame();
    }
    static void Move(float x, float y) {
        engine::Input::InjectPointerMove(Screen(x, y));
        Frame();
    }
    // Moves first, so the pointer can be released away from the last Move, all in one frame.
    static void Release(float x, float y) {
        engine::Input::InjectPointerMove(Screen(x, y));
        engine::Input::InjectPointerUp(Screen(x, y));
        Frame();
    }
    static void Tap(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
};
