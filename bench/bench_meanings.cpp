// The packaged word meanings: the file's size and words (in the labels), reading it (parse and
// check), and looking words up (every catalogue word with a meaning, and misses).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "core/WordMeanings.h"

namespace {
std::vector<std::uint8_t> PackagedBytes() {
    std::ifstream in(ZC_BENCH_MEANINGS, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_MeaningsParse(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = PackagedBytes();
    std::uint32_t words = 0;
    for (auto _ : state) {
        core::WordMeanings m;
        std::string error;
        if (!m.Parse(bytes, &error)) {
            state.SkipWithError(("cannot read " ZC_BENCH_MEANINGS ": " + error).c_str());
            return;
        }
        words = m.WordCount();
        benchmark::DoNotOptimize(m);
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes, " + std::to_string(words) + " words");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MeaningsParse)->Unit(benchmark::kMillisecond);

// One lookup with its decode, for words that are there (arg 1) or not (arg 0).
void BM_MeaningsLookup(benchmark::State& state) {
    core::WordMeanings m;
    std::string error;
    if (!m.Parse(PackagedBytes(), &error)) {
        state.SkipWithError(("cannot read " ZC_BENCH_MEANINGS ": " + error).c_str());
        return;
    }
    const bool hits = state.range(0) == 1;
    const std::vector<std::string> words =
        hits ? std::vector<std::string>{"EAT", "LATE", "BOXES", "WON", "TEA", "STOPPED"}
             : std::vector<std::string>{"QZX", "AAAAB", "ZZZZ", "MNOP"};
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto meaning = m.Find(words[i++ % words.size()]);
        found += meaning.has_value();
        benchmark::DoNotOptimize(meaning);
    }
    state.SetLabel(hits ? "found" : "missing");
    if (hits && found != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a known word was missing");
}
BENCHMARK(BM_MeaningsLookup)->Arg(1)->Arg(0);
}  // namespace
