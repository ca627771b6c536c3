/*
 * Thins out repeated error lines: under the mutex, a deadline decides whether a report is logged
 * or only counted.
 */
#include "server/FailureLog.h"

#include "engine/core/Log.h"

namespace server {

void FailureLog::Report(std::string_view what, Clock::time_point now) {
    ++count_;
    std::int64_t suppressed = 0;
    {
        std::lock_guard lock(mutex_);
        if (now < nextLine_) {
            ++suppressed_;
            return;
        }
        // With 10 s, reports at 0, 3, 7 and 12 s give lines at 0 and 12, the second ending in "2
        // more failures".
        nextLine_ = now + interval_;
        suppressed = suppressed_;
        suppressed_ = 0;
    }
    ++lines_;
    std::string line = source_ + ": " + std::string(what);
    if (suppressed > 0) line += " (and " + std::to_string(suppressed) + " more failures since the last line)";
    engine::Log::Error(line);
}

}  // namespace server
