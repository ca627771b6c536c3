// The real executable as separate processes: killed at random moments while a script plays, a
// second copy on the same data folder, and the exit status its log reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::TempDir;
using Clock = std::chrono::steady_clock;

// A level with many answers; the script finds all but the last, so the board record stays (a
// finished level deletes it).
constexpr const char* kLevel[] = {"5", "0", "15"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Starts the game headless with stdout and stderr going to files.
pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        static std::string exe = ZC_GAME_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process had to be killed after `limit`.
int Wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto until = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The last line of `dump` output: the last line that starts a JSON object ("board" also names a
// member inside the line, so searching for it is not enough).
std::string LastDumpLine(const std::string& out) {
    std::string last;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (out[start] == '{') last = out.substr(start, end - start);
        start = end + 1;
    }
    return last;
}

struct Result {
    int status;
    std::string out, err;
};

Result RunGame(const TempDir& dir, const std::vector<std::string>& args) {
    const pid_t pid = Start(args, dir / "out.txt", dir / "err.txt");
    const int status = Wait(pid);
    return {status, ReadAll(dir / "out.txt"), ReadAll(dir / "err.txt")};
}

// A data folder whose furthest level is kLevel, so the board of that level is kept.
void SeedUnlocked(const fs::path& data) {
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "settings.db").c_str(), &db);
    const std::string sql = std::string(
                                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                                "WITHOUT ROWID;"
                                "INSERT INTO prefs VALUES('zentrix_unlocked_chapter', 0, ") +
                            kLevel[0] + "), ('zentrix_unlocked_sub_chapter', 0, " + kLevel[1] +
                            "), ('zentrix_unlocked_sub_chapter_level', 0, " + kLevel[2] + ");";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::vector<std::string> LevelArgs(const fs::path& data, const fs::path& script) {
    return {"--headless", "--window", "180x320", "--data-dir", data.string(), "--level", kLevel[0], kLevel[1],
            kLevel[2], "--script", script.string()};
}

// Answers shown on the board of the reopened game.
std::set<std::string> ShownAfterReopen(const TempDir& dir, const fs::path& data, std::string* problem) {
    WriteText(dir / "verify.txt", "expect scene game\nframes 2\ndump\n");
    const Result r = RunGame(dir, LevelArgs(data, dir / "verify.txt"));
    std::set<std::string> shown;
    if (r.status != 0) {
        *problem = "reopen exited with " + std::to_string(r.status) + ": " + r.err.substr(0, 2000);
        return shown;
    }
    const auto dump = nlohmann::json::parse(LastDumpLine(r.out), nullptr, false);
    if (!dump.is_object() || !dump.contains("board")) {
        *problem = "no board in the dump: " + r.out.substr(0, 500);
        return shown;
    }
    for (const auto& entry : dump["board"]) {
        const std::string mask = entry["shown"].get<std::string>();
        if (!mask.empty() && mask.find('0') == std::string::npos) shown.insert(entry["answer"].get<std::string>());
    }
    return shown;
}

// The answers of kLevel as the game's own dump lists them (the catalogue is regenerated now and
// then), all but the last.
const std::vector<std::string>& Answers() {
    static const std::vector<std::string> answers = [] {
        TempDir dir;
        WriteText(dir / "list.txt", "expect scene game\nframes 2\ndump\n");
        const Result r = RunGame(dir, LevelArgs(dir / "data", dir / "list.txt"));
        std::vector<std::string> all;
        if (r.status != 0) return all;
        const auto dump = nlohmann::json::parse(LastDumpLine(r.out), nullptr, false);
        if (dump.is_object() && dump.contains("board"))
            for (const auto& entry : dump["board"]) all.push_back(entry["answer"].get<std::string>());
        if (!all.empty()) all.pop_back();
        return all;
    }();
    return answers;
}

TEST(GameProcess, KilledAtRandomMomentsEveryAnswerFoundIsThereOnReopen) {
    int cycles = 100;
    if (const char* env = std::getenv("ZC_KILL_CYCLES")) cycles = std::max(1, std::atoi(env));
    const std::vector<std::string>& kAnswers = Answers();
    ASSERT_GE(kAnswers.size(), 4u) << "the level lists too few answers";
    TempDir dir;
    std::string script = "expect scene game\nframes 3\n";
    for (const auto& answer : kAnswers) script += "swipe " + answer + "\nwait 0.3\n";
    script += "wait 1\n";
    WriteText(dir / "play.txt", script);

    // When, in an uninterrupted run, the first and the last answer are found: the kills are
    // spread over that stretch and a little around it.
    const fs::path probe = dir / "probe";
    SeedUnlocked(probe);
    const auto begin = Clock::now();
    const pid_t probePid = Start(LevelArgs(probe, dir / "play.txt"), dir / "probe.out", dir / "probe.err");
    long firstMs = -1, lastMs = -1;
    for (int status = 0; waitpid(probePid, &status, WNOHANG) == 0;) {
        const std::string log = ReadAll(dir / "probe.err");
        const long now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
        if (firstMs < 0 && log.find("WordRegion: found ") != std::string::npos) firstMs = now;
        if (lastMs < 0 && log.find("WordRegion: found " + kAnswers.back() + " ") != std::string::npos) lastMs = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string whole = ReadAll(dir / "probe.err");
    for (const auto& answer : kAnswers)
        ASSERT_NE(whole.find("WordRegion: found " + answer + " "), std::string::npos) << answer << "\n" << whole;
    ASSERT_GE(firstMs, 0);
    ASSERT_GE(lastMs, firstMs);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> when(std::max(0L, firstMs - 300), lastMs + 300);
    int killedMidPlay = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const fs::path data = dir / ("data" + std::to_string(cycle));
        SeedUnlocked(data);
        const pid_t pid = Start(LevelArgs(data, dir / "play.txt"), dir / "play.out", dir / "play.err");
        std::this_thread::sleep_for(std::chrono::milliseconds(when(rng)));
        kill(pid, SIGKILL);
        Wait(pid);

        // Every answer the game reported found had been flushed before the report.
        const std::string log = ReadAll(dir / "play.err");
        std::set<std::string> found;
        for (const auto& answer : kAnswers)
            if (log.find("WordRegion: found " + answer + " ") != std::string::npos) found.insert(answer);
        if (!found.empty() && found.size() < kAnswers.size()) ++killedMidPlay;

        std::string problem;
        const std::set<std::string> shown = ShownAfterReopen(dir, data, &problem);
        ASSERT_EQ(problem, "");
        for (const auto& answer : found) EXPECT_TRUE(shown.count(answer)) << answer << " was found but is gone";
        // Nothing appears that was never swiped: at most the one being found at the kill.
        EXPECT_LE(shown.size(), found.size() + 1);
        fs::remove_all(data);
        if (HasFailure()) break;
    }
    std::printf("%d kills between %ld and %ld ms, %d of them between the first and the last answer\n", cycles,
                std::max(0L, firstMs - 300), lastMs + 300, killedMidPlay);
    EXPECT_GT(killedMidPlay, 0) << "the kills never landed while answers were being found";
}

// The coins and the first-win flag of level (0, 0, 0) as the store holds them after a run.
struct StoredReward {
    int coins = 0;
    bool taken = false;
    bool operator==(const StoredReward&) const = default;
};

StoredReward ReadReward(const fs::path& data) {
    StoredReward r;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return r;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('coins', 'zentrix_level_first_0_0_0')",
                       -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (key == "coins") r.coins = sqlite3_column_int(st, 1);
        else r.taken = sqlite3_column_int(st, 1) == 1;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The first level won and left by Next: the reward is stored with its flag, so a quit right after
// it or a kill at any moment around it leaves either nothing paid and the reward due, or the five
// coins paid and the reward taken; never coins without the flag, the flag without coins, or twice.
TEST(GameProcess, AWinRewardIsStoredWithItsFlagWhateverEndsTheRun) {
    TempDir dir;
    WriteText(dir / "win.txt",
              "expect scene game\nframes 10\nwait 0.6\ntap CloseButton\nwait 0.4\n"
              "type now\nkey return\nwait 0.6\ntype own\nkey return\nwait 0.6\ntype won\nkey return\n"
              "wait 2\nexpect dialog Win\nwait 1.6\nkey return\nframes 5\n");
    auto args = [&](const fs::path& data) {
        return std::vector<std::string>{"--headless", "--window", "180x320", "--data-dir", data.string(),
                                        "--level", "0", "0", "0", "--script", (dir / "win.txt").string()};
    };
    const StoredReward none{0, false}, paid{5, true};

    // A clean quit five frames after Next; the time the reward is paid, for the kills below.
    const auto begin = Clock::now();
    const pid_t probe = Start(args(dir / "clean"), dir / "probe.out", dir / "probe.err");
    long paidMs = -1;
    for (int status = 0; waitpid(probe, &status, WNOHANG) == 0;) {
        if (paidMs < 0 && ReadAll(dir / "probe.err").find("Level reward: 5 coins paid") != std::string::npos)
            paidMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(paidMs, 0) << ReadAll(dir / "probe.err");
    EXPECT_EQ(ReadReward(dir / "clean"), paid);

    int cycles = 100;
    if (const char* env = std::getenv("ZC_KILL_CYCLES")) cycles = std::max(1, std::atoi(env));
    cycles = std::min(cycles, 16);  // each run plays a whole level
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<long> when(std::max(0L, paidMs - 400), paidMs + 400);
    int before = 0, after = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const fs::path data = dir / ("data" + std::to_string(cycle));
        const pid_t pid = Start(args(data), dir / "play.out", dir / "play.err");
        std::this_thread::sleep_for(std::chrono::milliseconds(when(rng)));
        kill(pid, SIGKILL);
        Wait(pid);
        const StoredReward r = ReadReward(data);
        EXPECT_TRUE(r == none || r == paid) << r.coins << " coins, taken " << r.taken;
        (r == paid ? after : before) += 1;
        fs::remove_all(data);
    }
    std::printf("%d kills: %d before the reward was stored, %d after\n", cycles, before, after);
}

// A store written by the game before the play state was one object (level 1 won and left by Next,
// cash and tokens set): every balance, flag and position reads back as it was written.
TEST(GameProcess, AStoreFromBeforeThePlayStateLoadsUnchanged) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    fs::copy_file(fs::path(ZC_FIXTURE_DIR) / "store_before_play_state.db", data / "settings.db");
    WriteText(dir / "check.txt",
              "expect scene game\nexpect coins 5\nexpect cash 1.25 1.26\nexpect unlocked 0 0 1\n"
              "expect stored zentrix_level_first_0_0_0 1\nexpect stored zentrix_game_tokens 5000\n"
              "frames 10\nexpect text LevelText \"Lv 2\"\n");
    // On the day the store was written: a later day would add the daily gift to the coins.
    const Result r = RunGame(dir, {"--headless", "--window", "180x320", "--data-dir", data.string(), "--level", "0",
                                   "0", "1", "--clock", "2026-12-26", "--script", (dir / "check.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 3000);
    EXPECT_EQ(ReadReward(data), (StoredReward{5, true}));
}

TEST(GameProcess, ASecondCopyOnTheSameDataFolderExitsWithoutTouchingIt) {
    TempDir dir;
    const fs::path data = dir / "data";
    SeedUnlocked(data);
    WriteText(dir / "idle.txt", "expect scene game\nframes 2\ndump\nwait 100000\n");
    const pid_t first = Start(LevelArgs(data, dir / "idle.txt"), dir / "first.out", dir / "first.err");
    // Running once its first dump is out (a loaded machine may take a while to get there).
    for (const auto until = Clock::now() + std::chrono::seconds(120);
         Clock::now() < until && ReadAll(dir / "first.out").find("board") == std::string::npos;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(ReadAll(dir / "first.out").find("board"), std::string::npos) << ReadAll(dir / "first.err");
    const auto log = data / "logs" / "zentrix-crumbix.log";
    const std::string logBefore = ReadAll(log);
    const auto dbTime = fs::last_write_time(data / "settings.db");

    WriteText(dir / "second.txt", "set coins 999\nquit\n");
    const Result second = RunGame(dir, LevelArgs(data, dir / "second.txt"));
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(std::to_string(first)), std::string::npos) << second.err;
    EXPECT_EQ(fs::last_write_time(data / "settings.db"), dbTime);
    EXPECT_FALSE(fs::exists(log.string() + ".1")) << "the second copy rotated the first one's log";
    EXPECT_EQ(ReadAll(log).substr(0, logBefore.size()), logBefore);

    kill(first, SIGKILL);
    Wait(first);
    // Once the first is gone the folder is free again.
    WriteText(dir / "third.txt", "frames 2\nquit\n");
    EXPECT_EQ(RunGame(dir, LevelArgs(data, dir / "third.txt")).status, 0);
}

TEST(GameProcess, AReadOnlyDataFolderShowsTheProgressAndSaysItCannotBeSaved) {
    TempDir dir;
    const fs::path data = dir / "data";
    SeedUnlocked(data);
    ASSERT_FALSE(Answers().empty());
    const std::string answer = Answers().front();
    WriteText(dir / "play.txt", "expect scene game\nframes 3\nset coins 250\nswipe " + answer + "\nwait 0.5\nquit\n");
    ASSERT_EQ(RunGame(dir, LevelArgs(data, dir / "play.txt")).status, 0);

    const fs::path view = dir / "view";
    fs::create_directories(view);
    if (mount(data.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount the data folder (" << std::strerror(errno) << "); needs root";
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{view};
    if (mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot make the bind mount read-only";

    WriteText(dir / "check.txt",
              "expect scene game\nframes 3\nexpect coins 250\ndump\nexpect active SaveNotice/Banner\n"
              "expect text SaveNotice/Banner/Text \"Progress cannot be saved right now: the save folder is "
              "read-only. The game keeps trying.\"\n");
    const Result r = RunGame(dir, LevelArgs(view, dir / "check.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"({"answer":")" + answer + R"(","shown":")" + std::string(answer.size(), '1') + "\"}"),
              std::string::npos)
        << r.out;
}

TEST(GameProcess, ADamagedStoreIsSalvagedAndThePlayerIsTold) {
    TempDir dir;
    const fs::path data = dir / "data";
    SeedUnlocked(data);
    {
        // Enough rows for several pages, then one page in the middle overwritten.
        sqlite3* db = nullptr;
        sqlite3_open((data / "settings.db").c_str(), &db);
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "INSERT INTO prefs SELECT 'filler_' || i, 2, printf('%.200c', 'x') FROM n;"
                     "INSERT INTO prefs VALUES('coins', 0, 321);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream file(data / "settings.db", std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096 * 6);
        const std::string junk(4096, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    WriteText(dir / "check.txt",
              "expect scene game\nframes 3\nexpect coins 321\nexpect active SaveNotice/Banner\ndump\n");
    const Result r = RunGame(dir, LevelArgs(data, dir / "check.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("readable entries carried into a fresh store"), std::string::npos) << r.err;
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(data))
        kept |= entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST(GameProcess, TheLogReportsTheRealExitStatus) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string script;  // empty: the script file does not exist (start-up fails)
        int status;
    };
    const Case cases[] = {
        {"clean quit", "frames 2\nquit\n", 0},
        {"failed expectation", "frames 2\nexpect scene nowhere\n", 1},
        {"start-up failure", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name;
        const fs::path script = dir / (std::string(c.name) + ".txt");
        if (!c.script.empty()) WriteText(script, c.script);
        const Result r = RunGame(dir, {"--headless", "--window", "180x320", "--data-dir", data.string(), "--script",
                                   script.string()});
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string log = ReadAll(data / "logs" / "zentrix-crumbix.log");
        EXPECT_NE(log.find("stopped (status " + std::to_string(c.status) + ")"), std::string::npos) << log;
    }
}

TEST(GameProcess, ADataFolderThatIsAFileIsReportedAndNothingRuns) {
    TempDir dir;
    WriteText(dir / "data", "a file, not a folder");
    const Result r = RunGame(dir, {"--headless", "--data-dir", (dir / "data").string(), "--frames", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be created"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir / "data"), "a file, not a folder");
}

// The platform configuration as the game downloads it, from a loopback server.
TEST(GameProcess, AConfigurationWithEnableFalseQuitsTheGame) {
    TempDir dir;
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get("/zentrix-crumbix.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Enable": false, "CashLimitLevel": 30})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    const fs::path data = dir / "data";
    fs::create_directories(data);
    WriteText(data / "zentrix-crumbix.conf", "config_url = http://127.0.0.1:" + std::to_string(port) + "/\n");
    // Without the quit the script would run out its wait and then fail.
    WriteText(dir / "long.txt", "wait 60\nexpect scene nowhere\n");
    const Result r = RunGame(dir, {"--headless", "--window", "180x320", "--sdk", "scripted", "--data-dir",
                                   data.string(), "--script", (dir / "long.txt").string()});
    server.stop();
    serving.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Download platform config successed!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Enable is false; the game quits"), std::string::npos) << r.err;
}

// No configuration reachable: the level plays to its end, and the failed downloads are paced.
TEST(GameProcess, WithoutAReachableConfigurationTheGamePlaysAndRetriesArePaced) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Port 9 (discard) has no listener on a test machine: every attempt is refused at once.
    WriteText(data / "zentrix-crumbix.conf", "config_url = http://127.0.0.1:9/\n");
    WriteText(dir / "play.txt",
              "expect scene game\nwait 0.6\ntap CloseButton\nwait 0.4\nswipe NOW\nwait 0.6\nswipe OWN\n"
              "wait 0.6\nswipe WON\nwait 2\nexpect dialog Win\nwait 4\n");
    const Result r = RunGame(dir, {"--headless", "--window", "180x320", "--data-dir", data.string(), "--level", "0",
                                   "0", "0", "--script", (dir / "play.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    int attempts = 0;
    for (size_t at = 0; (at = r.err.find("Platform config: attempt ", at)) != std::string::npos; ++at) ++attempts;
    // About 8.8 s of play: a fixed 0.3 s pause would make some thirty attempts.
    EXPECT_GE(attempts, 3) << r.err;
    EXPECT_LE(attempts, 7) << r.err;
    EXPECT_NE(r.err.find("next try in 1.2 s"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Can't get json content from server"), std::string::npos) << r.err;
}

}  // namespace
