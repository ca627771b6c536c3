#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Identifies a routine started on a component; stopping an ended or unknown routine does nothing.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// A stepwise routine: a C++20 coroutine resumed by the world once per frame while its owning
// component lives and its object stays active. Write routines as member functions or free functions
// that take their inputs by value; a capturing lambda coroutine dangles once the lambda is gone.
class [[nodiscard]] Routine {
public:
    enum class WaitKind { None, NextFrame, GameSeconds, UnscaledSeconds, EndOfFrame, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                 // target time of a timed wait
        std::function<bool()> condition;  // for WaitKind::Condition
        std::coroutine_handle<promise_type> child;  // innermost-first chain of awaited routines
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a sub-step: the caller resumes once it finishes; an exception it
    // throws comes out of the co_await.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. All are meant for routines started with Component::StartCoroutine.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};
// Resumes on the first frame the condition holds (checked once per frame, not immediately).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

namespace routine_detail {
// The ideal end time of the timed wait the running routine just left; lets the next wait start from
// there, so a sequence of waits does not drift with the frame rate. Negative when there is none.
inline double carryGame = -1;
inline double carryUnscaled = -1;
}  // namespace routine_detail

}  // namespace engine
