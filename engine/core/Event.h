#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listener list. Every listener gets every raise; raising with no listener does nothing.
// Adding or removing listeners during a raise is safe: a removed listener is not called again,
// one added during a raise is first called by the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler handler) {
        const Handle h = ++nextHandle_;
        entries_.push_back({h, std::move(handler)});
        return h;
    }
    // Removing an unknown or already removed handle does nothing.
    void Remove(Handle h) {
        for (auto& e : entries_) {
            if (e.handle == h) e.handle = 0;
        }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.handle = 0;
        if (depth_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].handle == 0) continue;
            // Copy: the handler may remove itself, which must not destroy the callable mid-call.
            Handler h = entries_[i].fn;
            h(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.handle != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Handle handle;
        Handler fn;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
    }
    std::vector<Entry> entries_;
    Handle nextHandle_ = 0;
    int depth_ = 0;
};

}  // namespace engine
