/*
 * Runs each tween test with no tweens left over and a time scale of 1, because both are global
 * state that one test could pass on to the next. Tests advance time through Seconds, which steps
 * whole frames.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Fadeable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/EngineFixture.h"
#include "tween/Tween.h"

// Stands in for a canvas group: an alpha a tween or an animator can drive.
struct FakeFade : engine::Component, engine::Fadeable {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tween::KillAll();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        tween::KillAll();
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    static void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off, so a division landing
        // just below a whole number does not lose one.
        const int n = static_cast<int>(s / kStep + 0.5);
        Frames(n);
    }
};
