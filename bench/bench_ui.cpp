#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "content/Scenes.h"
#include "content/ShellScene.h"
#include "core/DialogType.h"
#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/testing/GameDriver.h"
#include "ui/PanelManager.h"

using namespace engine;

namespace {
using WallClock = std::chrono::steady_clock;

// Frames that the pause menu needs to scale in, and to scale out and be destroyed.
constexpr int kShowFrames = 30;
constexpr int kHideFrames = 30;

core::GameServices& Services() {
    static core::GameServices services;
    static bool registered = false;
    if (!registered) content::RegisterScenes(services);
    registered = true;
    return services;
}
}  // namespace

// The pause menu opened and closed over the shell screen at 720x1280 on the software renderer.
// The manual time is the frame that opens it: instantiated from its template, first drawn over the
// dim; the label gives the whole cycle (open, scale in, close, scale out, destroyed) per iteration.
static void BM_PauseDialogOpenFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    core::GameServices& services = Services();
    GameDriver driver(std::to_string(content::kShellSceneIndex));
    driver.Step(30);
    ui::PanelManager* manager = ui::PanelManager::Of(services);
    if (!driver.ok() || !manager) {
        state.SkipWithError("no shell scene or dialog manager");
        return;
    }
    double cycleSeconds = 0;
    for (auto _ : state) {
        const auto cycleStart = WallClock::now();
        const auto start = WallClock::now();
        manager->ShowDialog(core::DialogType::Pause, core::DialogShow::REPLACE_CURRENT);
        App::Get().Frame();
        state.SetIterationTime(std::chrono::duration<double>(WallClock::now() - start).count());
        driver.Step(kShowFrames);
        manager->CloseCurrentDialog();
        driver.Step(kHideFrames);
        if (manager->IsDialogShowing()) {
            state.SkipWithError("the dialog did not close");
            return;
        }
        cycleSeconds += std::chrono::duration<double>(WallClock::now() - cycleStart).count();
    }
    const double cycleMs = cycleSeconds * 1000 / double(state.iterations());
    state.SetLabel("cycle of " + std::to_string(1 + kShowFrames + kHideFrames) + " frames: " +
                   std::to_string(cycleMs).substr(0, 5) + " ms");
}
// A fixed count: each iteration runs a whole cycle of frames, far longer than the timed one.
BENCHMARK(BM_PauseDialogOpenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// One frame of the shell screen with nothing open, for comparison with the opening frame.
static void BM_ShellSceneFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Services();
    GameDriver driver(std::to_string(content::kShellSceneIndex));
    driver.Step(30);
    for (auto _ : state) App::Get().Frame();
}
BENCHMARK(BM_ShellSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
