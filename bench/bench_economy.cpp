// The cash model's hot paths: the draw of an increment and the total that every visible cash counter
// recomputes each frame (two stored reads, exact cent rounding), each a million times per run; and
// the ledger: a credit with its row, and the reading of a long ledger when the store opens.
#include <benchmark/benchmark.h>

#include "core/Cash.h"
#include "core/Global.h"
#include "core/Ledger.h"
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

// A credit with its ledger row (memory-only store: the flush itself is measured by the store's own
// tests, this is the ledger's share).
void BM_CreditWithLedgerRow(benchmark::State& state) {
    engine::PlayerPrefs::DeleteAll();
    core::PlayState play;
    for (auto _ : state) play.CreditCoins(5, {core::LedgerReason::LevelReward, core::LevelPosition{1, 2, 3}});
    state.SetItemsProcessed(state.iterations());
    engine::PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_CreditWithLedgerRow);

// The check at start-up over a ledger of N rows (years of play at a few dozen rows an hour); the
// counter says how much text the rows keep in memory.
void BM_LedgerCheckAtOpen(benchmark::State& state) {
    engine::PlayerPrefs::DeleteAll();
    {
        core::PlayState play;
        for (int64_t i = 0; i < state.range(0); ++i)
            play.CreditCoins(5, {core::LedgerReason::LevelReward, core::LevelPosition{1, 2, 3}});
    }
    int64_t bytes = 0;
    for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix(core::Ledger::kRowPrefix))
        bytes += static_cast<int64_t>(key.size() + engine::PlayerPrefs::GetString(key).size());
    for (auto _ : state) {
        core::PlayState play;  // a fresh one reads every row, as after Open
        play.CheckLedger();
        benchmark::DoNotOptimize(play.Totals());
    }
    state.counters["row_bytes"] = static_cast<double>(bytes);
    engine::PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_LedgerCheckAtOpen)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
