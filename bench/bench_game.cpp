#include <benchmark/benchmark.h>

#include <string>

#include "content/GameScene.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/GameState.h"
#include "core/Global.h"
#include "board/PanObject.h"
#include "core/Utils.h"
#include "engine/platform/App.h"
#include "engine/core/Input.h"
#include "engine/platform/InputDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/GameDriver.h"

using namespace engine;

namespace {
// The first level of the catalogue with `answers` answers, as a triple.
bool FindLevel(size_t answers, int* w, int* s, int* l) {
    for (size_t ci = 0; ci < core::Global::Chapters.size(); ++ci) {
        const auto& chapter = core::Global::Chapters[ci];
        for (size_t si = 0; si < chapter.parts.size(); ++si) {
            const auto& part = chapter.parts[si];
            for (size_t li = 0; li < part.levels.size(); ++li) {
                if (part.levels[li].answers.size() == answers) {
                    *w = int(ci);
                    *s = int(si);
                    *l = int(li);
                    return true;
                }
            }
        }
    }
    return false;
}
}  // namespace

// One whole frame of the game scene (update and software-rendered draw) on a 12-answer board, with a
// finger held mid-swipe across two letters.
static void BM_GameSceneFrameMidSwipe(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    static core::GameServices services;
    content::RegisterScenes(services);
    std::string error;
    if (!core::Global::LoadCatalogue(&error)) {
        state.SkipWithError(("no catalogue: " + error).c_str());
        return;
    }
    int w = 0, s = 0, l = 0;
    if (!FindLevel(12, &w, &s, &l)) {
        state.SkipWithError("no 12-answer level");
        return;
    }
    core::GameState::currentWorld = w;
    core::GameState::currentSubWorld = s;
    core::GameState::currentLevel = l;
    GameDriver driver(std::to_string(content::kGameSceneIndex));
    driver.Step(30);  // letters placed, intro tweens over
    core::PanObject* pan = core::PanObject::instance;
    if (!pan || pan->letterPositions.size() < 2) {
        state.SkipWithError("no wheel");
        return;
    }
    const Vec2 a = InputDriver::WorldToScreen(pan->letterPositions[0].xy());
    const Vec2 b = InputDriver::WorldToScreen(pan->letterPositions[1].xy());
    Input::InjectPointerDown(a);
    driver.Step(2);
    Input::InjectPointerMove(Vec2::Lerp(a, b, 0.5f));
    driver.Step(2);
    Input::InjectPointerMove(b);
    driver.Step(2);
    for (auto _ : state) App::Get().Frame();
    state.SetLabel(core::PanObject::instance ? core::PanObject::instance->panWord : "");
}
BENCHMARK(BM_GameSceneFrameMidSwipe)->Unit(benchmark::kMillisecond)->MinTime(2.0);
