#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain log lines to stderr and, once Log::OpenFile is called, to a file. Thread-safe.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Opens (truncates) the log file; the previous run's file is kept with the suffix ".1".
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Lines below this level are not written to stderr (the file gets everything).
    static void SetConsoleLevel(LogLevel level);
    // Counts of lines written since start, for tests that check a failure was reported.
    static int Count(LogLevel level);
    static std::string LastLine(LogLevel level);
};

// Concatenates any streamable values: Cat("level ", 3, " of ", n).
template <typename... Args>
std::string Cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
