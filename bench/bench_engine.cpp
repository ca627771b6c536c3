#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
}  // namespace

// A frame of the world with N active objects, each with one component that updates.
static void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    World& world = World::Get();
    world.Clear();
    for (int i = 0; i < state.range(0); ++i) CreateObject("obj")->AddComponent<Spinner>();
    world.Update(1.0 / 60.0);
    world.EndFrame();
    for (auto _ : state) {
        world.Update(1.0 / 60.0);
        world.EndFrame();
    }
    world.Clear();
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Creating N objects and destroying them all (the destruction happens at the end of the frame).
static void BM_CreateAndDestroy(benchmark::State& state) {
    World& world = World::Get();
    world.Clear();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) Destroy(CreateObject("obj"));
        world.EndFrame();
    }
    world.Clear();
}
BENCHMARK(BM_CreateAndDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);
