// Start-up of the game beside its floor, the minimal SDL2 program, measured in the same run: each
// iteration starts the program with `--frames 1` (first frame, then exit) and waits for it. Counters:
// peak_MB, the child's peak resident memory; cpu_ms, its CPU time per start. Headless always; in a
// window too when DISPLAY is set (the game draws in memory there, the floor uses the window surface).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zc-bench-startup-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : "");
    }();
    return dir;
}

// Runs the command to its end; false when it could not start or did not exit with status 0.
bool RunOnce(const std::vector<std::string>& args, rusage& usage) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, std::vector<std::string> args) {
    if (args.front() == ZC_GAME_EXE) args.insert(args.end(), {"--data-dir", DataDir()});
    rusage usage{};
    // An untimed start first warms the page cache and the game's raster cache.
    if (!RunOnce(args, usage)) {
        state.SkipWithError(("cannot run " + args.front()).c_str());
        return;
    }
    long peakKb = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        if (!RunOnce(args, usage)) {
            state.SkipWithError(("run failed: " + args.front()).c_str());
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
        cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void Register(const char* name, std::vector<std::string> args) {
    benchmark::RegisterBenchmark(name, Start, std::move(args))->Unit(benchmark::kMillisecond)->UseRealTime();
}

const bool kRegistered = [] {
    Register("Startup/game/headless", {ZC_GAME_EXE, "--headless", "--frames", "1"});
    Register("Startup/floor/headless", {ZC_FLOOR_EXE, "--headless", "--frames", "1"});
    if (std::getenv("DISPLAY")) {
        Register("Startup/game/window", {ZC_GAME_EXE, "--window", "900x1600", "--frames", "1"});
        Register("Startup/floor/window",
                 {ZC_FLOOR_EXE, "--window", "900x1600", "--software", "--frames", "1"});
    }
    return true;
}();

}  // namespace
