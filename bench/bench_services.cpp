// Flush latency of the stored settings: Set of N keys followed by Save (one transaction, fsync).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

namespace {

void BM_PlayerPrefsFlush(benchmark::State& state) {
    // mkdtemp replaces the X's in place, so this string must be writable, and it holds the real
    // folder name afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "zc-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (!engine::PlayerPrefs::Open(dir + "/settings.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // Indexes into the 200 names below, so an argument must not exceed 200.
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("zentrix_hint_count_used_0_" + std::to_string(i) + "_1");
    for (const auto& name : names) engine::PlayerPrefs::SetInt(name, 0);  // a store of realistic size
    // Flushes the prefilled keys now; otherwise the first timed Save would carry them too.
    engine::PlayerPrefs::Save();
    int value = 0;
    for (auto _ : state) {
        // A new number per iteration means the keys really change, so a flush has something to
        // write.
        ++value;
        for (int i = 0; i < keys; ++i) engine::PlayerPrefs::SetInt(names[static_cast<std::size_t>(i)], value);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("flush failed");
    }
    // Counts keys instead of flushes, which makes the runs with 1 and 100 keys comparable per key.
    state.SetItemsProcessed(state.iterations() * keys);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
// Waiting for the disk uses little CPU time, so wall time is what shows the latency.
BENCHMARK(BM_PlayerPrefsFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A temp folder for one benchmark, removed at the end.
struct BenchDir {
    std::string path = (std::filesystem::temp_directory_path() / "zc-bench-XXXXXX").string();
    // Must stay declared after path: members are initialised in order, and mkdtemp rewrites path
    // here.
    bool ok = mkdtemp(path.data()) != nullptr;
    // Removes the folder only if it was made, and takes an error code so that a failed removal
    // does not throw from a destructor.
    ~BenchDir() {
        std::error_code ec;
        if (ok) std::filesystem::remove_all(path, ec);
    }
};

// What finding an answer costs: the board record of the level changes and is flushed at once, in a
// store the size of a player's after some hundred levels.
void BM_FlushAfterFoundWord(benchmark::State& state) {
    BenchDir dir;
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (!dir.ok || !engine::PlayerPrefs::Open(dir.path + "/settings.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // Two keys for each of 600 levels, 1200 in total, saved before timing starts.
    for (int i = 0; i < 600; ++i) {
        engine::PlayerPrefs::SetString("zentrix_pan_word_indexes_v3_0_" + std::to_string(i) + "_1", "3|1|0|2|4");
        engine::PlayerPrefs::SetInt("zentrix_hint_count_used_0_" + std::to_string(i) + "_1", 1);
    }
    engine::PlayerPrefs::Save();
    const std::string masks[] = {"111|000|0000|0000|0000|00000|00000|0000000",
                                 "111|111|0000|0000|0000|00000|00000|0000000"};
    int n = 0;
    for (auto _ : state) {
        // Alternates between the two masks, starting with the second, so the stored value differs
        // from the previous one on each pass.
        engine::PlayerPrefs::SetString("zentrix_level_progress", masks[++n % 2]);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("flush failed");
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_FlushAfterFoundWord)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Start-up: opening (checking and loading) a store of 10,000 keys.
void BM_OpenStore10000Keys(benchmark::State& state) {
    BenchDir dir;
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const std::string db = dir.path + "/settings.db";
    if (!dir.ok || !engine::PlayerPrefs::Open(db)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (int i = 0; i < 10000; ++i) {
        // Splits the index in two: 1234 gives "..._12_34_0". Even indexes hold ints and odd ones
        // strings, so loading meets both types.
        const std::string key = "zentrix_pan_word_indexes_v3_" + std::to_string(i / 100) + "_" + std::to_string(i % 100) + "_0";
        if (i % 2)
            engine::PlayerPrefs::SetString(key, "3|1|0|2|4|6|5");
        else
            engine::PlayerPrefs::SetInt(key, i);
    }
    // The timed Open needs a closed store to start from, here and again at the end of each
    // iteration.
    engine::PlayerPrefs::Close();
    for (auto _ : state) {
        if (!engine::PlayerPrefs::Open(db)) state.SkipWithError("open failed");
        // This is the key of index 0, an even one, so it exists and holds an int.
        benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("zentrix_pan_word_indexes_v3_0_0_0"));
        state.PauseTiming();
        engine::PlayerPrefs::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStore10000Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
