#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Component;
class Transform;

// Owns every object and drives the frame: Start, Update, routines, LateUpdate, then (after drawing)
// end-of-frame routines, due destroys and scene loads. One world per process; main thread only.
class World {
public:
    static World& Get();

    // Creates an active object under `parent` (a root object when null). TTransform may be a
    // Transform subclass such as a rect transform.
    template <typename TTransform = Transform>
    GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
        auto transform = std::make_unique<TTransform>();
        return CreateWith(std::move(name), parent, std::move(transform));
    }

    // Destroys at the end of the frame, or at the end of the first frame `delay` seconds of game time
    // later. Destroying an object destroys its children; repeated calls keep the earliest time.
    void Destroy(Object* object, double delay = 0);

    // Frame phases. The app calls them in this order each frame.
    void Update(double unscaledDelta);
    void EndFrame();
    void SendApplicationPause(bool paused);

    // Raised at the start of Update, after time advanced: services poll here (web replies, input).
    Event<>& OnPreUpdate() { return preUpdate_; }
    // Raised at the end of EndFrame, before scene loads are processed.
    Event<>& OnEndFrame() { return endFrame_; }

    // Root transforms in order. Between a destroy and the end of its frame, dead roots may still be
    // listed: skip objects whose IsDestroyPending() is set.
    const std::vector<Transform*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Destroys every object (survivors too), drops routines and pending work, resets time. For tests
    // and shutdown.
    void Clear();
    // Destroys every root object that is not marked to survive scene loads, at once.
    void DestroySceneObjects();

    // Internals used by GameObject/Component.
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, uint64_t id);
    void StopRoutines(Component* owner);
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    void MoveRoot(Transform* t, int index);
    void RegisterComponent(Component* c) { components_.push_back(c); }

private:
    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Ref<Component> ownerRef;
        Routine::Handle handle;
        int64_t lastFrame;
        bool dead = false;
    };
    struct DelayedDestroy {
        double at;
        Ref<Object> ref;
    };

    GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void RunRoutines(bool endOfFrame);
    // Resumes the innermost awaited routine of an entry if its wait is over; false when it ended.
    bool Step(RoutineEntry& e, bool endOfFrame);
    // Tells the frame loop when the routine's wait can end.
    void ScheduleWake(const RoutineEntry& e) const;
    void ProcessDestroys();
    void DestroyNow(GameObject* object, bool detach = true);
    void DestroyComponentNow(Component* c);
    // OnDisable (when enabled) and OnDestroy (when awake), then its routines stop.
    void SendDestroy(Component* c);
    void CollectGarbage();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;
    std::deque<RoutineEntry> routines_;
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    uint64_t nextRoutineId_ = 0;
    bool garbage_ = false;
    bool rootsDirty_ = false;
    Event<> preUpdate_;
    Event<> endFrame_;
};

// Shorthands in the style of the engine model.
template <typename TTransform = Transform>
GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return World::Get().CreateObject<TTransform>(std::move(name), parent);
}
inline void Destroy(Object* object, double delay = 0) { World::Get().Destroy(object, delay); }

// Templates: named builders that make a fresh object tree (the equivalent of prefabs).
class Templates {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    // Registering a name again replaces its builder.
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Runs the builder; an unknown name logs an error and answers null.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static void Clear();

private:
    static std::map<std::string, Builder>& Map();
};

}  // namespace engine
