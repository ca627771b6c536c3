// Start-up cost of the puzzle catalogue: the whole load (read, decipher, parse, group, fill the
// bonus set) against deciphering the same bytes alone. Reads the packaged resources the build makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/AESEncryptTool.h"
#include "core/Global.h"
#include "core/LevelValidator.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> Packaged(std::string_view name) {
    return engine::Resources::LoadBytes(name);
}

void BM_LoadCatalogue(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        // Start from the empty state of a fresh start; freeing the previous catalogue is not start-up work.
        state.PauseTiming();
        core::Global::Leveldata = {};
        core::Global::Chapters = {};
        core::Global::ExtraWords = {};
        state.ResumeTiming();
        if (!core::Global::LoadCatalogue()) {
            state.SkipWithError("the packaged catalogue does not load (build the 'resources' target)");
            return;
        }
        benchmark::DoNotOptimize(core::Global::ExtraWords.size());
    }
    state.counters["levels"] = static_cast<double>(core::Global::Leveldata.levels.size());
    state.counters["words"] = static_cast<double>(core::Global::ExtraWords.size());
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_DecipherOnly(benchmark::State& state) {
    const auto levels = Packaged(core::Global::kLevelsResource);
    const auto extra = Packaged(core::Global::kExtraResource);
    if (!levels || !extra) {
        state.SkipWithError("no packaged resources (build the 'resources' target)");
        return;
    }
    const auto& tool = core::AESEncrypt::AESEncryptTool::Instance();
    for (auto _ : state) {
        auto a = tool.Decipher(*levels);
        auto b = tool.Decipher(*extra);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(levels->size() + extra->size()));
}
BENCHMARK(BM_DecipherOnly)->Unit(benchmark::kMillisecond);

// The playability check every start runs over the whole catalogue (part of BM_LoadCatalogue).
void BM_ValidateCatalogue(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (core::Global::Leveldata.levels.empty() && !core::Global::LoadCatalogue()) {
        state.SkipWithError("the packaged catalogue does not load (build the 'resources' target)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(core::LevelValidator::CheckAll(core::Global::Leveldata.levels));
    state.counters["levels"] = static_cast<double>(core::Global::Leveldata.levels.size());
}
BENCHMARK(BM_ValidateCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
