#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include <SDL.h>

#include "engine/core/Activity.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/WindowState.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
struct Spin : Component {
    float speed = 0;
    void Update() override { transform()->Rotate(speed); }
};

// 300 world-space sprites (rotated, scaled to 32..72 px like flying coins and letters, translucent)
// and 100 distinct labels on a canvas, at 720 x 1280 through the headless software path. `spin`:
// the sprites turn every frame (rotation needs no new raster, so both variants should rasterise
// nothing once warm). `threads`: rasteriser threads (0: the default for this machine).
void BuildScene(bool spin) {
    World::Get().Clear();
    CreateObject("Camera")->AddComponent<Camera>();
    const char* art[] = {"ui/coin.svg", "ui/star.svg", "ui/heart.svg", "ui/sparkle.svg"};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = CreateObject("Sprite");
        go->transform()->SetPosition(
            Camera::DesignToWorld({float(24 + (i * 37) % 672), float(30 + (i * 53) % 1220)}));
        go->transform()->SetLocalRotation(float(i * 13 % 360));
        go->transform()->SetLocalScale(0.5f + float(i % 5) * 0.1f);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(art[i % 4]);
        sr->color.a = 0.5f + float(i % 3) * 0.25f;
        if (spin) go->AddComponent<Spin>()->speed = 1.0f + float(i % 4);
    }
    GameObject* canvasGo = CreateObject<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        auto* rt = static_cast<RectTransform*>(
            CreateObject<RectTransform>("Label", canvasGo->transform())->transform());
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta({170, 36});
        rt->SetAnchoredPosition({95.0f + 180.0f * float(i % 4), -30.0f - 50.0f * float(i / 4)});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->text = "Label " + std::to_string(i * 7919 % 10007);
        t->font = i % 2 ? "fonts/Quicksand-Bold.ttf" : "fonts/OpenSans-Regular.ttf";
        t->fontSize = 22;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::Hex(0x4a3d7a);
    }
}

void Frame() {
    World::Get().Update(1.0 / 60.0);
    Graphics::Get().DrawFrame(Color::Hex(0xf4eefc));
    World::Get().EndFrame();
}

void BM_RenderFrame(benchmark::State& state) {
    const bool spin = state.range(0) != 0;
    soft::Batch::SetThreads(state.range(1) > 0 ? int(state.range(1))
                                               : int(std::thread::hardware_concurrency()));
    state.counters["threads"] = soft::Batch::Threads();
    if (!Graphics::Get().InitHeadless(720, 1280)) {
        state.SkipWithError("no software renderer");
        return;
    }
    BuildScene(spin);
    Frame();  // warm: rasterise everything once
    Frame();
    const int64_t before = RenderStats::Rasterizations();
    int64_t frames = 0;
    for (auto _ : state) {
        Frame();
        ++frames;
    }
    state.counters["rasterizations_per_frame"] =
        double(RenderStats::Rasterizations() - before) / double(frames);
    state.counters["items"] = double(RenderStats::itemsDrawn);
    World::Get().Clear();
    Graphics::Get().Shutdown();
}
}  // namespace

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"spinning", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Idle frames in a window (SDL's dummy video driver, software renderer): the same scene, static
// (nothing changed: recorded, found equal to the screen, not drawn) or spinning (drawn every frame),
// beside a frame that only polls events. An idle frame should cost about what polling does plus
// the walk of the scene, far below a drawn one.
namespace {
bool OpenDummyWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    return Graphics::Get().InitWindow(WindowPlacement{{0, 0, 720, 1280}}, "bench", false);
}

void PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

void WindowFrame() {
    PollEvents();
    Activity::Reset();
    Frame();
    Input::EndFrame();
}

void BM_WindowFrame(benchmark::State& state) {
    const bool spin = state.range(0) != 0;
    if (!OpenDummyWindow()) {
        state.SkipWithError("no window on the dummy video driver");
        return;
    }
    BuildScene(spin);
    for (int i = 0; i < 3; ++i) WindowFrame();  // warm: rasterise, then one frame on screen
    int64_t frames = 0, presented = 0;
    for (auto _ : state) {
        WindowFrame();
        ++frames;
        presented += Graphics::Get().presented() ? 1 : 0;
    }
    state.counters["presented_per_frame"] = double(presented) / double(frames);
    state.counters["items"] = double(RenderStats::itemsDrawn);
    World::Get().Clear();
    Graphics::Get().Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_PollEventsOnly(benchmark::State& state) {
    if (!OpenDummyWindow()) {
        state.SkipWithError("no window on the dummy video driver");
        return;
    }
    for (auto _ : state) PollEvents();
    Graphics::Get().Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

BENCHMARK(BM_WindowFrame)->ArgNames({"spinning"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollEventsOnly)->Unit(benchmark::kMicrosecond);
