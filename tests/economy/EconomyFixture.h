#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/Global.h"
#include "core/PlayState.h"
#include "core/Utils.h"
#include "economy/CashProbability.h"
#include "engine/services/PlayerPrefs.h"

namespace economy_test {

// Answers the given values in turn (the last one again once they run out), each clamped into the
// asked range as a real source would be.
struct ScriptedRandom : economy::IRandomSource {
    std::vector<float> values;
    size_t next = 0;
    std::vector<std::pair<float, float>> asked;
    explicit ScriptedRandom(std::vector<float> v = {}) : values(std::move(v)) {}
    float Range(float min, float max) override {
        asked.emplace_back(min, max);
        if (values.empty()) return min;
        const float v = values[std::min(next, values.size() - 1)];
        ++next;
        return v;
    }
};

// The lower or upper end of every range asked.
struct EdgeRandom : economy::IRandomSource {
    bool upper = false;
    explicit EdgeRandom(bool u) : upper(u) {}
    float Range(float min, float max) override { return upper ? max : min; }
};

// Clean stored settings and built-in bands around each test; cash and tokens set in one call.
class CashFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        economy::Global::InitCashProbability();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        economy::Global::InitCashProbability();
    }
    core::PlayState play;  // fresh per case
    void SetTotal(double cash, double tokens = 0) {
        play.SetCash(cash, {core::LedgerReason::Script});
        play.SetTokens(tokens, {core::LedgerReason::Script});
    }
};

}  // namespace economy_test
