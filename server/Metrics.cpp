/*
 * Counts answered requests and renders the counts as Prometheus text. Request files one finished
 * request under its label set, its latency bucket and the running totals; Text later reads the
 * same members and appends the gauges its caller passes in. The mutex guards only the map of
 * labelled counts, while the buckets and totals are atomics that both methods touch without it.
 */
#include "server/Metrics.h"

#include "engine/core/Log.h"

namespace server {

void Metrics::Request(std::string_view endpoint, int status, int code, double seconds) {
    {
        std::lock_guard lock(mutex_);
        ++requests_[{std::string(endpoint), status, code}];
    }
    // A time equal to a bound stays in that bucket, matching the inclusive le label. 0.003 s
    // passes 0.0005, 0.001 and 0.0025 and lands in bucket 3 (0.005); a time above 2.5 s ends at
    // index 10, the extra slot.
    std::size_t b = 0;
    while (b < kBuckets.size() && seconds > kBuckets[b]) ++b;
    ++buckets_[b];
    ++count_;
    microseconds_ += static_cast<std::int64_t>(seconds * 1e6);
}

std::string Metrics::Text(const Gauges& g) const {
    using engine::Cat;
    std::string out =
        "# HELP zentrix_requests_total Requests answered, by endpoint, HTTP status and reply code.\n"
        "# TYPE zentrix_requests_total counter\n";
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, n] : requests_) {
            const auto& [endpoint, status, code] = key;
            out += Cat("zentrix_requests_total{endpoint=\"", endpoint, "\",status=\"", status, "\",code=\"",
                       code, "\"} ", n, "\n");
        }
    }
    out +=
        "# HELP zentrix_request_seconds Time from a complete request to its reply written.\n"
        "# TYPE zentrix_request_seconds histogram\n";
    // Buckets are stored separately, but the format wants each le line to include the faster
    // requests too, so they are summed here.
    std::int64_t cumulative = 0;
    for (std::size_t b = 0; b < kBuckets.size(); ++b) {
        cumulative += buckets_[b];
        out += Cat("zentrix_request_seconds_bucket{le=\"", kBuckets[b], "\"} ", cumulative, "\n");
    }
    cumulative += buckets_[kBuckets.size()];
    out += Cat("zentrix_request_seconds_bucket{le=\"+Inf\"} ", cumulative, "\n");
    out += Cat("zentrix_request_seconds_sum ", static_cast<double>(microseconds_) / 1e6, "\n");
    out += Cat("zentrix_request_seconds_count ", count_.load(), "\n");
    auto gauge = [&out](const char* name, const char* type, const char* help, std::int64_t v) {
        out += Cat("# HELP ", name, " ", help, "\n# TYPE ", name, " ", type, "\n", name, " ", v, "\n");
    };
    gauge("zentrix_open_connections", "gauge", "Client connections open now.", g.openConnections);
    gauge("zentrix_refused_connections_total", "counter",
          "Connections refused: too many per address or in all.", g.refusedConnections);
    gauge("zentrix_framing_refusals_total", "counter", "Requests refused for bad framing or size.",
          g.framingRefusals);
    gauge("zentrix_request_timeouts_total", "counter", "Requests not received whole within their deadlines.",
          g.timeouts);
    gauge("zentrix_database_errors_total", "counter", "Database operations that failed.", g.databaseErrors);
    return out;
}

}  // namespace server
