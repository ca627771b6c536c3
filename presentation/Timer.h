#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace presentation {

// One-shot delayed tasks bound to the life of a component: when the component is destroyed or its
// object deactivated before the delay ends, the task never runs.
class Timer {
public:
    using Task = std::function<void()>;
    // Waits `delay` seconds of game time on a routine of `owner`, then runs `task` once. A delay of 0
    // runs it on the next frame. A null or inactive owner logs an error and drops the task.
    static void Schedule(engine::Component* owner, float delay, Task task);

private:
    static engine::Routine Run(float delay, Task task);
};

}  // namespace presentation
