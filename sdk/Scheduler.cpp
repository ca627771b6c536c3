/*
 * Keeps delayed tasks in an unsorted vector; Run picks out the earliest due one again and again
 * until none is left, and equal due times go by insertion order.
 */
#include "sdk/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace sdk {

void Scheduler::After(double seconds, Task task) {
    double base = std::max(now_, engine::Time::unscaledTime());
    tasks_.push_back({base + std::max(0.0, seconds), next_++, std::move(task)});
}

void Scheduler::Run() { Run(engine::Time::unscaledTime()); }

void Scheduler::Run(double now) {
    now_ = now;
    for (;;) {
        auto due = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->due <= now && (due == tasks_.end() || it->due < due->due ||
                                   (it->due == due->due && it->order < due->order)))
                due = it;
        }
        if (due == tasks_.end()) return;
        // Moved out and erased first, because the task may call After and reallocate the vector.
        Task task = std::move(due->task);
        tasks_.erase(due);
        task();  // may add tasks: the vector is not being walked here
    }
}

}  // namespace sdk
