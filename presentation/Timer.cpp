#include "presentation/Timer.h"

#include "engine/core/Log.h"

namespace presentation {

void Timer::Schedule(engine::Component* owner, float delay, Task task) {
    if (!owner) {
        engine::Log::Error("Timer.Schedule: no component to run on; the task is dropped");
        return;
    }
    owner->StartCoroutine(Run(delay, std::move(task)));
}

engine::Routine Timer::Run(float delay, Task task) {
    if (delay > 0) {
        co_await engine::WaitForSeconds(delay);
    } else {
        // Zero or negative delays still wait a frame, so the task never runs inside the Schedule
        // call.
        co_await engine::NextFrame{};
    }
    // Calling an empty std::function would throw.
    if (task) task();
}

}  // namespace presentation
