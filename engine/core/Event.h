#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Listener list. Every listener gets every raise; raising with no listener does nothing.
// Adding or removing listeners during a raise is safe: a removed listener is not called again,
// one added during a raise is first called by the next raise. A listener added with an owner is
// skipped and dropped once the owner is destroyed, so nothing has to unsubscribe by hand and no
// callback reaches a dead object, even from a list that outlives its listeners.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler handler) { return Push(std::move(handler), Ref<const Object>(), false); }
    // Bound to `owner`: called only while the owner lives. A null owner adds nothing and returns 0.
    Handle Add(const Object* owner, Handler handler) {
        if (!owner) return 0;
        return Push(std::move(handler), Ref<const Object>(owner), true);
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
            if (entries_[i].owned && !entries_[i].owner) {
                entries_[i].handle = 0;
                continue;
            }
            // Copy: the handler may remove itself, which must not destroy the callable mid-call.
            Handler h = entries_[i].fn;
            h(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }
    // Listeners that would be called now (owners that died are not counted).
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.handle != 0 && (!e.owned || e.owner);
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Handle handle;
        Handler fn;
        Ref<const Object> owner;
        bool owned;
    };
    Handle Push(Handler handler, Ref<const Object> owner, bool owned) {
        // Adding is where lists that outlive their listeners drop the dead ones.
        if (depth_ == 0) Compact();
        const Handle h = ++nextHandle_;
        entries_.push_back({h, std::move(handler), owner, owned});
        return h;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.handle == 0 || (e.owned && !e.owner); });
    }
    std::vector<Entry> entries_;
    Handle nextHandle_ = 0;
    int depth_ = 0;
};

}  // namespace engine
