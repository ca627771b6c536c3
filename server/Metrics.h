#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

namespace server {

// Counters for GET /metrics in the Prometheus text format: requests by endpoint, HTTP status and
// reply code, a latency histogram, and gauges handed in when the text is made. Thread-safe.
class Metrics {
  public:
    static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                        0.025,  0.05,  0.1,    0.5,   2.5};
    void Request(std::string_view endpoint, int status, int code, double seconds);

    struct Gauges {
        std::int64_t openConnections = 0;
        std::int64_t refusedConnections = 0;
        std::int64_t framingRefusals = 0;
        std::int64_t timeouts = 0;
        std::int64_t databaseErrors = 0;
    };
    std::string Text(const Gauges& gauges) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, int, int>, std::int64_t> requests_;
    std::array<std::atomic<std::int64_t>, kBuckets.size() + 1> buckets_{};
    std::atomic<std::int64_t> count_{0};
    std::atomic<std::int64_t> microseconds_{0};
};

}  // namespace server
