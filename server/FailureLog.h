#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// Logs repeated failures at most once per interval: the first failure is written at once, the
// ones after it within the interval are counted and summed up in the next line ("and N more").
// An outage thus costs a line per interval instead of lines per request. Thread-safe.
class FailureLog {
  public:
    using Clock = std::chrono::steady_clock;
    explicit FailureLog(std::string source, std::chrono::milliseconds interval = std::chrono::seconds(10))
        : source_(std::move(source)), interval_(interval) {}

    void Report(std::string_view what, Clock::time_point now = Clock::now());
    // Every failure reported so far (the "database errors" of /metrics).
    std::int64_t Count() const { return count_; }
    // Lines actually written (tests).
    std::int64_t Lines() const { return lines_; }

  private:
    const std::string source_;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    Clock::time_point nextLine_{};
    std::int64_t suppressed_ = 0;
    std::atomic<std::int64_t> count_{0};
    std::atomic<std::int64_t> lines_{0};
};

}  // namespace server
