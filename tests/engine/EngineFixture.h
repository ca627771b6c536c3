#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// Each test starts from an empty world at time zero and steps frames of exactly 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    // Outlives the objects of a test: TearDown destroys them before members go.
    std::vector<std::string> journal;
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::ProcessState::ResetAll();
    }
    static void Frame(double step = kStep) {
        engine::World::Get().Update(step);
        engine::World::Get().EndFrame();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};
