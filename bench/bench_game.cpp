#include <benchmark/benchmark.h>

#include <string>

#include <algorithm>
#include <chrono>

#include "content/ChapterScene.h"
#include "content/GameScene.h"
#include "content/HomeScene.h"
#include "core/Progression.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "progress/LoadingController.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/CatalogueLoader.h"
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
bool FindLevel(const core::Catalogue& catalogue, size_t answers, int* w, int* s, int* l) {
    for (size_t ci = 0; ci < catalogue.Chapters().size(); ++ci) {
        const auto& chapter = catalogue.Chapters()[ci];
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
// The packaged catalogue into `services` (once); false, with the benchmark skipped, when it does not load.
bool InstallCatalogue(core::GameServices& services, benchmark::State& state) {
    if (services.Catalogue().IsLoaded()) return true;
    std::string error;
    auto catalogue = core::CatalogueLoader::Load(&error);
    if (!catalogue) {
        state.SkipWithError(("no catalogue: " + error).c_str());
        return false;
    }
    services.SetCatalogue(std::move(*catalogue));
    return true;
}
}  // namespace

// One whole frame of the game scene (update and software-rendered draw) on a 12-answer board, with a
// finger held mid-swipe across two letters.
static void BM_GameSceneFrameMidSwipe(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    static core::GameServices services;
    content::RegisterScenes(services);
    if (!InstallCatalogue(services, state)) return;
    int w = 0, s = 0, l = 0;
    if (!FindLevel(services.Catalogue(), 12, &w, &s, &l)) {
        state.SkipWithError("no 12-answer level");
        return;
    }
    services.Play().SetPlayed({w, s, l});
    GameDriver driver(std::to_string(content::kGameSceneIndex));
    driver.Step(30);  // letters placed, intro tweens over
    engine::GameObject* wheel = engine::GameObject::Find("ZX_Pan");
    board::PanObject* pan = wheel ? wheel->GetComponent<board::PanObject>() : nullptr;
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
    state.SetLabel(pan ? pan->panWord : "");
}
BENCHMARK(BM_GameSceneFrameMidSwipe)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of the chapter select with the list moving (a brisk flick, 25 design px a frame) for
// a player in the last chapter, so all 71 chapter cards can scroll by; software renderer, 720x1280.
static void BM_ChapterSelectScrollFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    static core::GameServices services;
    content::RegisterScenes(services);
    if (!InstallCatalogue(services, state)) return;
    GameDriver driver("home");
    const int last = static_cast<int>(services.Catalogue().Chapters().size()) - 1;
    core::Progression::SetFurthest({last, 0, 0});
    SceneManager::LoadScene(content::kChapterSceneIndex);
    driver.Step(30);
    GameObject* listGo = driver.Find("ChapterList");
    engine::ScrollRect* scroll = listGo ? listGo->GetComponent<engine::ScrollRect>() : nullptr;
    auto* list = listGo ? listGo->GetComponent<RecyclingList>() : nullptr;
    if (!scroll || !list) {
        state.SkipWithError("no chapter list");
        return;
    }
    const float range = float(list->itemCount()) * (content::kChapterCardHeight + content::kChapterCardSpacing);
    float offset = 0, step = 25;
    auto moveOn = [&] {
        offset += step;
        if (offset > range || offset < 0) {
            step = -step;
            offset = std::clamp(offset, 0.0f, range);
        }
        scroll->SetVerticalNormalizedPosition(1 - offset / range);
        App::Get().Frame();
    };
    // One sweep down and back first: every card's texts are rasterised once, as on a first visit.
    for (int i = 0; i < int(2 * range / 25) + 2; ++i) moveOn();
    for (auto _ : state) moveOn();
    state.counters["chapters"] = list->itemCount();
    state.counters["views"] = list->createdViews();
    core::Progression::SetFurthest({0, 0, 0});
}
BENCHMARK(BM_ChapterSelectScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From launch to the first frame of the home screen, headless: the catalogue, the start-up scene,
// the loading bar's hundred frames and the home scene's build and first frame. The loader's two
// one-second waits are not timed.
static void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    static core::GameServices services;
    content::RegisterScenes(services);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string error;
        auto catalogue = core::CatalogueLoader::Load(&error);
        if (!catalogue) {
            state.SkipWithError(("no catalogue: " + error).c_str());
            return;
        }
        services.SetCatalogue(std::move(*catalogue));
        GameDriver driver(std::to_string(content::kLoadingSceneIndex));
        progress::LoadingController* loader = nullptr;
        if (GameObject* go = driver.Find("LoadingController")) loader = go->GetComponent<progress::LoadingController>();
        if (!loader) {
            state.SkipWithError("no loader");
            return;
        }
        while (loader->currentProgress < 100) driver.Step();
        const auto barFull = Clock::now();
        while (SceneManager::GetActiveScene().buildIndex != content::kHomeSceneIndex &&
               !(loader->async && loader->async->allowSceneActivation))
            driver.Step();
        const auto t1 = Clock::now();
        while (SceneManager::GetActiveScene().buildIndex != content::kHomeSceneIndex) driver.Step();
        driver.Step();  // the home screen's first drawn frame
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((barFull - t0) + (t2 - t1)).count());
    }
}
BENCHMARK(BM_StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
