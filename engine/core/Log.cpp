/*
 * Stamps each message with local time, then counts it and writes it to stderr and the open file.
 * One mutex guards the file handle, console level, counts and last lines, so output from several
 * threads does not interleave. Opening a file first renames an existing one, then swaps the handle
 * under the lock.
 */
#include "engine/core/Log.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
std::FILE* gFile = nullptr;
LogLevel gConsoleLevel = LogLevel::Info;
std::array<int, 3> gCounts{};
std::array<std::string, 3> gLast;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));

    std::lock_guard lock(gMutex);
    const int index = static_cast<int>(level);
    // Counted before the level check, so lines hidden from the console still show up in Count and
    // LastLine.
    gCounts[index]++;
    gLast[index] = std::string(message);
    if (level >= gConsoleLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %s: %.*s\n", stamp, LevelName(level), int(message.size()), message.data());
    }
    if (gFile) {
        std::fprintf(gFile, "[%s] %s: %.*s\n", stamp, LevelName(level), int(message.size()), message.data());
        // Flushed per line so the latest lines reach the file even if the process crashes.
        std::fflush(gFile);
    }
}

bool Log::OpenFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    std::FILE* file = std::fopen(path.c_str(), "w");
    {
        std::lock_guard lock(gMutex);
        if (gFile) std::fclose(gFile);
        gFile = file;
    }
    if (!file) {
        // Must run after the lock is released: Error goes through Write, which takes the same
        // non-recursive mutex and would deadlock.
        Error("Log: cannot open log file " + path);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(gMutex);
    gConsoleLevel = level;
}

int Log::Count(LogLevel level) {
    std::lock_guard lock(gMutex);
    return gCounts[static_cast<int>(level)];
}

std::string Log::LastLine(LogLevel level) {
    std::lock_guard lock(gMutex);
    return gLast[static_cast<int>(level)];
}

}  // namespace engine
