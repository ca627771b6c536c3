/*
 * Suspends a coroutine by noting in its promise what it waits for, which World::Step later tests
 * before resuming it. A nested routine is linked to its caller both ways, so the world can walk
 * down to the innermost one and back up.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    parent.promise().child = child;
    child.promise().parent = parent;
    parent.promise().wait = WaitKind::Child;
    child.resume();
    if (child.done()) {
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        return false;  // finished at once: continue the caller without a frame's pause
    }
    return true;
}

void Routine::ChildAwaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // After a wait due at 10.0 that resumed at 10.016, a one-second wait ends at 11.0, not 11.016.
    const double base = routine_detail::carryGame >= 0 ? routine_detail::carryGame : Time::time();
    p.wait = Routine::WaitKind::GameSeconds;
    p.until = base + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const double base = routine_detail::carryUnscaled >= 0 ? routine_detail::carryUnscaled : Time::unscaledTime();
    p.wait = Routine::WaitKind::UnscaledSeconds;
    p.until = base + seconds;
}

}  // namespace engine

