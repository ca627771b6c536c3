// The cash model's hot paths: the draw of an increment and the total that every visible cash counter
// recomputes each frame (two stored reads, exact cent rounding), each a million times per run.
#include <benchmark/benchmark.h>

#include "core/Cash.h"
#include "core/Global.h"
#include "core/PlayState.h"
#include "core/Utils.h"
#include "economy/CashProbability.h"
#include "engine/services/PlayerPrefs.h"

namespace {

void BM_MillionDraws(benchmark::State& state) {
    economy::Global::InitCashProbability();
    auto& random = economy::DefaultRandomSource::Instance();
    for (auto _ : state) {
        double sum = 0;
        for (int64_t i = 0; i < 1000000; ++i) sum += economy::Global::AddCashFor(i % 10000, random);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MillionDraws)->Unit(benchmark::kMillisecond);

void BM_MillionStoredTotals(benchmark::State& state) {
    engine::PlayerPrefs::DeleteAll();
    core::PlayState play;
    play.SetCash(42.37, {core::LedgerReason::Script});
    play.SetTokens(123456, {core::LedgerReason::Script});
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < 1000000; ++i) sum += core::Global::GetTotalCents();
        benchmark::DoNotOptimize(sum);
    }
    engine::PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_MillionStoredTotals)->Unit(benchmark::kMillisecond);

void BM_MillionCentRoundings(benchmark::State& state) {
    for (auto _ : state) {
        int64_t sum = 0;
        double v = 0.0;
        for (int i = 0; i < 1000000; ++i) {
            v += 0.0137;
            sum += core::cash::ToCents(v);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MillionCentRoundings)->Unit(benchmark::kMillisecond);

}  // namespace
