#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Requests per remote address: a token bucket of `burst` requests refilled at `perSecond`. The table
// holds at most `maxAddresses`; when it is full, addresses whose bucket has refilled are forgotten
// (they behave like new ones), and if none has, new addresses pass unlimited rather than locking
// everybody out. A rate of 0 or less lets everything through. Thread-safe.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst, std::size_t maxAddresses = 100'000);

    bool Allow(const std::string& address, Clock::time_point now = Clock::now());
    std::size_t Tracked() const;

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double Refilled(const Bucket& b, Clock::time_point now) const;

    const double perSecond_;
    const double burst_;
    const std::size_t maxAddresses_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
