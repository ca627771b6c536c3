/*
 * Each call to Allow settles one request against its address's bucket, topping up tokens from the
 * time since the last call, so no timer runs; one mutex guards the table.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace server {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxAddresses)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), maxAddresses_(std::max<std::size_t>(1, maxAddresses)) {}

double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - b.last).count();
    // With 1 token left, 2 per second and a burst of 5, 1.5 seconds give 1 + 3 = 4 tokens, and 10
    // seconds stop at 5.
    return std::min(burst_, b.tokens + std::max(0.0, seconds) * perSecond_);
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxAddresses_) {
            std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
            if (buckets_.size() >= maxAddresses_) return true;
        }
        it = buckets_.emplace(address, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = Refilled(b, now);
    // An earlier `now` must not move the stamp back, or the same time would be credited twice.
    b.last = std::max(b.last, now);
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::Tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace server
