#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/testing/TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;
constexpr int kKills = 300;
// Past the budget the test stops early, but never before kMinKills: a loaded machine makes it
// slower, not weaker.
constexpr int kMinKills = 50;
constexpr auto kTimeBudget = std::chrono::seconds(45);

// The child: from the stored flush number on, rewrites every key with the next number and flushes,
// reporting each completed flush through the pipe, until it is killed.
[[noreturn]] void FlushForever(const std::string& db, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!PlayerPrefs::Open(db)) _exit(3);
    for (int n = PlayerPrefs::GetInt("flush") + 1;; ++n) {
        for (int k = 0; k < kKeys; ++k) PlayerPrefs::SetInt(Cat("k", k), n);
        PlayerPrefs::SetString("text", "flush " + std::to_string(n));
        PlayerPrefs::SetFloat("float", static_cast<float>(n));
        if (n % 5 == 0) PlayerPrefs::DeleteKey("sometimes");
        if (n % 5 == 1) PlayerPrefs::SetInt("sometimes", n);
        PlayerPrefs::SetInt("flush", n);
        if (!PlayerPrefs::Save()) _exit(4);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

std::string IntegrityCheck(const fs::path& db) {
    // Read-write (never create): a store left by a killed writer may need its log recovered
    // first, which a read-only connection cannot do.
    sqlite3* conn = nullptr;
    std::string result;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + (conn ? sqlite3_errmsg(conn) : "out of memory");
    } else {
        sqlite3_busy_timeout(conn, 5000);
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = std::string("cannot check: ") + sqlite3_errmsg(conn);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(conn);
    return result;
}

TEST(PlayerPrefsCrashTest, KilledDuringFlushesEveryReopenHoldsTheLastCompletedFlush) {
    TempDir dir;
    const fs::path db = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    // Some lives end at a random moment after the fork (often while the child is still opening the
    // store); most end at a random moment after the child's first completed flush, so they land in
    // the middle of its flushes however slowly a loaded machine runs it.
    std::uniform_int_distribution<int> shortLife(0, 3000), flushingLife(0, 20000);

    int kills = 0;
    int lastReported = 0;
    int deepestFlush = 0;
    int killsWhileFlushing = 0;  // lives that completed at least one flush before the kill
    const auto start = std::chrono::steady_clock::now();
    while (kills < kKills && (kills < kMinKills || std::chrono::steady_clock::now() - start < kTimeBudget)) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            FlushForever(db.string(), fds[1]);
        }
        close(fds[1]);
        const int flushedBefore = lastReported;
        if (random() % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(shortLife(random)));
        } else {
            // The first report, then a random stretch of further flushes.
            pollfd report{fds[0], POLLIN, 0};
            const int ready = poll(&report, 1, 60'000);
            ASSERT_EQ(ready, 1) << "the child reported no flush within a minute";
            int n = 0;
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n))
                << "the child ended before its first flush";
            lastReported = n;
            std::this_thread::sleep_for(std::chrono::microseconds(flushingLife(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        ++kills;
        for (int n; read(fds[0], &n, sizeof n) == sizeof n;) lastReported = n;
        if (lastReported > flushedBefore) ++killsWhileFlushing;
        close(fds[0]);

        // A child killed before it created the store leaves no file, which is fine until a flush is reported.
        if (fs::exists(db)) {
            ASSERT_EQ(IntegrityCheck(db), "ok") << "after kill " << kills;
        } else {
            ASSERT_EQ(lastReported, 0) << "the store vanished after kill " << kills;
        }
        const int errors = Log::Count(LogLevel::Error);
        ASSERT_TRUE(PlayerPrefs::Open(db.string()));
        ASSERT_EQ(Log::Count(LogLevel::Error), errors) << "reopen reported an error after kill " << kills;
        const int flush = PlayerPrefs::GetInt("flush");
        // The flush under way when the kill came may or may not have committed.
        ASSERT_GE(flush, lastReported);
        ASSERT_LE(flush, lastReported + 1);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(PlayerPrefs::GetInt(Cat("k", k)), flush);
        if (flush > 0) {
            ASSERT_EQ(PlayerPrefs::GetString("text"), "flush " + std::to_string(flush));
            ASSERT_EQ(PlayerPrefs::GetFloat("float"), static_cast<float>(flush));
            ASSERT_EQ(PlayerPrefs::HasKey("sometimes"), flush % 5 != 0 && flush > 0);
        }
        lastReported = flush;
        deepestFlush = std::max(deepestFlush, flush);
        PlayerPrefs::Close();
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
    std::printf("%d kills (%d after the child's first flush), %d flushes completed\n", kills,
                killsWhileFlushing, deepestFlush);
    EXPECT_GE(kills, 50);
    EXPECT_GT(deepestFlush, kills / 4);
}

}  // namespace
}  // namespace engine
