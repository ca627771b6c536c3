#include <benchmark/benchmark.h>

#include "engine/core/Fadeable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"

using namespace engine;

namespace {
struct Fade : Component, Fadeable {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

constexpr int kTweens = 1000;

// Endless yoyo tweens, so every step moves every one of them.
void Populate(bool pathsOnly) {
    World::Get().Clear();
    tween::KillAll();
    Transform* layer = CreateObject("fly layer")->transform();
    layer->SetPosition({0.5f, -1});
    for (int i = 0; i < kTweens; ++i) {
        GameObject* go = CreateObject("coin", layer);
        Transform* t = go->transform();
        const float x = static_cast<float>(i % 40) * 0.1f;
        tween::Tween tw;
        switch (pathsOnly ? 0 : i % 4) {
            case 0:
                tw = tween::MoveAlongAtSpeed(t, tween::ArcPath({x, 0}, {2, 6}, -0.4f), 30);
                break;
            case 1:
                tw = tween::MoveTo(t, {x, 3}, 0.3f);
                break;
            case 2:
                tw = tween::ScaleTo(t, 0.7f, 0.3f);
                break;
            default: {
                auto* fade = go->AddComponent<Fade>();
                tw = tween::ValueTo(fade, 1.0f, 0.0f, 0.4f, [fade](float a) { fade->SetAlpha(a); });
            }
        }
        tw.SetLoops(-1, tween::LoopType::Yoyo);
    }
    World::Get().Update(1.0 / 60.0);  // sets the frame delta and starts every tween
    World::Get().EndFrame();
}
}  // namespace

// One manager step over 1,000 running tweens of mixed kinds (target: <= 100 us).
static void BM_StepMixedTweens(benchmark::State& state) {
    Populate(false);
    for (auto _ : state) tween::Manager::Get().Step();
    state.counters["tweens"] = tween::ActiveCount();
    tween::KillAll();
    World::Get().Clear();
}
BENCHMARK(BM_StepMixedTweens)->Unit(benchmark::kMicrosecond);

// One manager step over 1,000 coins flying along arcs at a constant speed.
static void BM_StepPathTweens(benchmark::State& state) {
    Populate(true);
    for (auto _ : state) tween::Manager::Get().Step();
    state.counters["tweens"] = tween::ActiveCount();
    tween::KillAll();
    World::Get().Clear();
}
BENCHMARK(BM_StepPathTweens)->Unit(benchmark::kMicrosecond);

// Starting 1,000 arc flights (path table built once per tween) and dropping them.
static void BM_CreateArcFlights(benchmark::State& state) {
    World::Get().Clear();
    tween::KillAll();
    Transform* t = CreateObject("coin")->transform();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            tween::MoveAlongAtSpeed(t, tween::ArcPath({0, 0}, {2, 6}, -0.4f), 30);
        tween::KillAll();
    }
    World::Get().Clear();
}
BENCHMARK(BM_CreateArcFlights)->Unit(benchmark::kMicrosecond);
