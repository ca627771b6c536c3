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
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("zentrix_hint_count_used_0_" + std::to_string(i) + "_1");
    for (const auto& name : names) engine::PlayerPrefs::SetInt(name, 0);  // a store of realistic size
    engine::PlayerPrefs::Save();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < keys; ++i) engine::PlayerPrefs::SetInt(names[static_cast<std::size_t>(i)], value);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * keys);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayerPrefsFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
