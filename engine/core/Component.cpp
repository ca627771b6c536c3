/*
 * Lets a component toggle itself, reach its object's transform and pass routine requests to the
 * World singleton under its own pointer.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so GameObject reads it when the object next becomes active.
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    // enabledCalled_ flips before the callback, so a nested SetEnabled(false) inside OnEnable
    // still sends OnDisable.
    if (value && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { World::Get().StopRoutine(this, id.value); }
void Component::StopAllCoroutines() { World::Get().StopRoutines(this); }

}  // namespace engine
