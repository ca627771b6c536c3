#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a GameObject. Lifecycle: Awake when added (or when its object is first
// active), OnEnable/OnDisable as it becomes active-and-enabled or stops being so, Start once before
// its first Update, Update then LateUpdate every frame while active and enabled, OnDestroy once.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    // Toggling sends OnEnable/OnDisable when the object is active; routines keep running either way.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine until its first suspension right away, then once per frame from the world.
    // The routine stops when this component is destroyed or its object deactivated. Starting on an
    // inactive object logs an error and does nothing.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable sent and not yet matched by OnDisable
    bool destroyed_ = false;      // OnDestroy sent; freed at the next collection
};

}  // namespace engine

// GetComponent is defined in GameObject.h, which every user of components includes.
