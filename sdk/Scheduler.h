#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

// Delayed answers of the desktop services, on the unscaled clock (a paused game still hears from its
// services). Run() is called once per frame on the main thread; a task may schedule more.
class Scheduler {
  public:
    using Task = std::function<void()>;
    void After(double seconds, Task task);
    // Runs every task whose time has come, in the order they fell due.
    void Run(double now);
    void Run();  // at engine::Time::unscaledTime()
    size_t Pending() const { return tasks_.size(); }
    void Clear() { tasks_.clear(); }

  private:
    struct Entry {
        double due;
        uint64_t order;
        Task task;
    };
    std::vector<Entry> tasks_;
    uint64_t next_ = 0;
    double now_ = 0;
};

}  // namespace sdk
