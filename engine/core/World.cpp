/*
 * Owns the objects and drives their components and routines through each frame. Update advances
 * time, then starts and updates components, steps routines and late-updates; EndFrame steps
 * end-of-frame routines, carries out destroys, tells its listeners and frees memory. Destruction
 * has stages: Destroy queues an object, DestroyNow or DestroyComponentNow sends the callbacks and
 * empties the handles, and CollectGarbage deletes it. Since components_ and roots_ hold raw
 * pointers into what objects_ owns, CollectGarbage must not run while a loop over components is
 * under way.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Slack for rounding in summed frame times: ten steps of 0.1 add up to just under 1.0, and without
// it a wait until 1.0 would take one more frame.
constexpr double kTimeEpsilon = 1e-9;

std::string DescribeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

World& World::Get() {
    // Never destroyed: when a library ends the process with exit() while a scene is alive, the scene
    // would be torn down after statics it uses (the object registry first) and corrupt the heap.
    // Shutdown clears the world; after an exit() the system takes the memory back.
    static World* const world = new World;
    return *world;
}

GameObject* World::CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    Activity::KeepAwake();  // its components start next frame
    Transform* t = transform.get();
    go->transform_ = t;
    t->parent_ = parent;
    if (parent) {
        parent->children_.push_back(t);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        roots_.push_back(t);
    }
    go->Attach(std::move(transform));
    return go;
}

void World::AddRoot(Transform* t) { roots_.push_back(t); }
void World::RemoveRoot(Transform* t) { std::erase(roots_, t); }
void World::MoveRoot(Transform* t, int index) {
    std::erase(roots_, t);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, t);
}

void World::Destroy(Object* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        // Held by weak handle, so an object that dies sooner just drops out. It does not count as
        // pending until the delay is over: a delay of 2 asked for at time 10 is carried out in the
        // EndFrame of the first frame at or past 12.
        delayed_.push_back({Time::time() + delay, Ref<Object>(object)});
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
    Activity::KeepAwake();
}

// ---- frame ----

void World::Update(double unscaledDelta) {
    Time::Advance(unscaledDelta);
    preUpdate_.Raise();

    // Start runs before a component's first Update; components added by Start get theirs in this pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, so a Start that throws is not run again.
            c->started_ = true;
            c->Start();
        }
    }
    // Counted after the start pass, so a component added during an Update waits for the next frame
    // to start. Indexes are used because the list may grow, and move in memory, meanwhile.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    RunRoutines(false);
    const size_t lateCount = components_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void World::EndFrame() {
    RunRoutines(true);
    if (!delayed_.empty()) {
        const double now = Time::time();
        std::vector<Object*> due;
        std::erase_if(delayed_, [&](const DelayedDestroy& d) {
            Object* o = d.ref.Get();
            if (!o) return true;
            if (now + kTimeEpsilon < d.at) return false;
            due.push_back(o);
            return true;
        });
        for (Object* o : due) Destroy(o);
        for (const DelayedDestroy& d : delayed_) Activity::WakeInGameTime(d.at - now, Time::timeScale());
    }
    ProcessDestroys();
    // Listeners run between two destroy passes: a scene load finds this frame's destroys done, and
    // whatever the listeners queue still goes in this frame.
    endFrame_.Raise();
    ProcessDestroys();
    CollectGarbage();
}

void World::SendApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Asks for awoken_ but not for started_ or enabled, so disabled components and those still
        // waiting for Start are told too.
        if (!c->destroyed_ && c->awoken_ && c->gameObject()->activeInHierarchy()) c->OnApplicationPause(paused);
    }
}

// ---- routines ----

RoutineId World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || owner->destroyed_ || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("StartCoroutine: the object " + (owner ? owner->gameObject()->name() : std::string("?")) +
                   " is inactive or destroyed; the routine was not started");
        return {};
    }
    Routine::Handle h = routine.Release();
    const uint64_t id = ++nextRoutineId_;
    // The first step runs now, without inheriting the caller's carried wait time.
    const double savedGame = routine_detail::carryGame, savedUnscaled = routine_detail::carryUnscaled;
    routine_detail::carryGame = routine_detail::carryUnscaled = -1;
    h.resume();
    routine_detail::carryGame = savedGame;
    routine_detail::carryUnscaled = savedUnscaled;
    if (h.done()) {
        if (h.promise().error)
            Log::Error("Routine on " + owner->gameObject()->name() + " failed: " + DescribeError(h.promise().error));
        h.destroy();
        // The id is non-zero although nothing was stored, so the caller can tell a routine that
        // ended at once from one that was refused. Stopping it finds no entry and does nothing.
        return {id};
    }
    // The current frame number makes this frame's normal pass skip the routine, while the
    // end-of-frame pass may still resume it.
    routines_.push_back({id, owner, Ref<Component>(owner), h, Time::frameCount()});
    Activity::KeepAwake();  // its wait is looked at from the next frame on
    return {id};
}

void World::StopRoutine(Component* owner, uint64_t id) {
    for (auto& e : routines_)
        if (e.id == id && e.owner == owner && !e.dead) {
            // Only marked here, as a routine may stop itself while it runs and a coroutine must
            // not be destroyed unless suspended. CollectGarbage destroys the frame later.
            e.dead = true;
            garbage_ = true;
        }
}

void World::StopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner && !e.dead) {
            e.dead = true;
            garbage_ = true;
        }
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started during the pass lie beyond this count and wait for a later pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = routines_[i];  // deque: stays valid when routines start others
        if (e.dead) continue;
        if (!endOfFrame && e.lastFrame == Time::frameCount()) continue;  // started this frame
        if (!Step(e, endOfFrame)) {
            e.dead = true;
            garbage_ = true;
        } else if (!endOfFrame) {
            ScheduleWake(e);
        }
    }
}

void World::ScheduleWake(const RoutineEntry& e) const {
    Routine::Handle leaf = e.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    const auto& p = leaf.promise();
    switch (p.wait) {
        case Routine::WaitKind::GameSeconds:
            Activity::WakeInGameTime(p.until - Time::time(), Time::timeScale());
            break;
        case Routine::WaitKind::UnscaledSeconds: Activity::WakeIn(p.until - Time::unscaledTime()); break;
        default: Activity::KeepAwake(); break;  // next frame, end of frame or a condition to test
    }
}

// Resumes the innermost awaited routine if its wait is over in this pass. False means the whole
// routine has finished, failed or lost its owner, and RunRoutines marks it dead; true keeps it for
// another pass.
bool World::Step(RoutineEntry& e, bool endOfFrame) {
    Component* owner = e.ownerRef.Get();
    if (!owner || owner->destroyed_) return false;
    Routine::Handle leaf = e.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    auto& p = leaf.promise();
    bool ready = false;
    double carryGame = -1, carryUnscaled = -1;
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::NextFrame: ready = !endOfFrame; break;
        case Routine::WaitKind::GameSeconds:
            ready = !endOfFrame && Time::time() + kTimeEpsilon >= p.until;
            // The due time is carried rather than the current one, so the next game-time wait
            // continues from it. The other clock's carry stays negative, so a realtime wait that
            // follows starts from the present.
            carryGame = p.until;
            break;
        case Routine::WaitKind::UnscaledSeconds:
            ready = !endOfFrame && Time::unscaledTime() + kTimeEpsilon >= p.until;
            carryUnscaled = p.until;
            break;
        case Routine::WaitKind::EndOfFrame: ready = endOfFrame; break;
        case Routine::WaitKind::Condition:
            if (endOfFrame) break;
            try {
                // An empty function counts as true. A std::exception thrown by the condition ends
                // the routine.
                ready = !p.condition || p.condition();
            } catch (const std::exception& ex) {
                Log::Error("Routine condition on " + owner->gameObject()->name() + " threw: " + ex.what());
                return false;
            }
            break;
        case Routine::WaitKind::Child: return true;  // unreachable: the leaf has no child
    }
    if (!ready) return true;
    // Cleared before the resume, because the routine records its next wait while it runs.
    p.wait = Routine::WaitKind::None;
    p.condition = nullptr;
    e.lastFrame = Time::frameCount();
    routine_detail::carryGame = carryGame;
    routine_detail::carryUnscaled = carryUnscaled;
    leaf.resume();
    // A finished sub-routine hands control back to its caller within the same step.
    while (leaf.done() && leaf != e.handle) {
        // The child rests at its final suspend point, so its promise can still be read. Resuming
        // the parent rethrows the child's stored error through ChildAwaiter::await_resume; if the
        // parent then ends as well, the loop climbs one level further.
        Routine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = Routine::WaitKind::None;
        leaf = parent;
        leaf.resume();
    }
    routine_detail::carryGame = routine_detail::carryUnscaled = -1;
    if (e.handle.done()) {
        if (e.handle.promise().error)
            Log::Error("Routine on " + owner->gameObject()->name() + " failed: " +
                       DescribeError(e.handle.promise().error));
        return false;
    }
    return true;
}

// ---- destruction ----

void World::ProcessDestroys() {
    // Destroy callbacks may queue further objects, so this repeats until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Weak handles, because destroying one entry can take others along: with a parent and then
        // its child queued, the child's handle is empty when its turn comes.
        std::vector<Ref<Object>> batch;
        for (Object* o : destroyQueue_) batch.emplace_back(o);
        destroyQueue_.clear();
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;  // already gone with a parent
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c == c->gameObject()->transform()) {
        Log::Error("Destroy: a transform cannot be removed from " + c->gameObject()->name());
        // The request is refused, so its mark is taken back; the transform would otherwise keep
        // reporting itself as about to go.
        c->destroyPending_ = false;
        return;
    }
    c->destroyPending_ = true;
    SendDestroy(c);
    c->ReleaseSlot();
    garbage_ = true;
}

void World::SendDestroy(Component* c) {
    if (c->enabledCalled_) {
        // Cleared first, so a callback that leads back here does not send OnDisable twice.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    // Set after the callbacks, so StartRoutine can still accept routines from them. StopRoutines
    // comes last to end those as well.
    c->destroyed_ = true;
    StopRoutines(c);
}

// Sends the callbacks bottom-up, children before their parent, and then empties the handles. An
// object already unregistered is skipped, so a second call does nothing.
void World::DestroyNow(GameObject* go, bool detach) {
    if (!go || !go->registered_) return;
    go->destroyPending_ = true;
    // Copied, since destroy callbacks may change the child list during the walk.
    const std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children) DestroyNow(child->gameObject(), false);
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (!c->destroyed_) SendDestroy(c);
    }
    // Children of a dying parent stay in its list, which dies with it; roots are compacted in one
    // pass at collection, so destroying many objects stays linear.
    Transform* t = go->transform();
    if (t->parent_ && detach) std::erase(t->parent_->children_, t);
    if (!t->parent_) rootsDirty_ = true;
    // Slots are released after the callbacks, so handles to this object and its components still
    // work inside OnDestroy.
    for (auto& c : go->components_) c->ReleaseSlot();
    go->ReleaseSlot();
    garbage_ = true;
}

void World::CollectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    // Routine frames first: destroying one runs destructors that may still look at their component.
    for (auto& e : routines_)
        if (e.dead && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead; });
    // Raw pointers are dropped before their owners: this test reads components that the next loop
    // deletes, and the roots test reads objects that the last line deletes.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (auto& go : objects_) {
        if (!go->registered_) continue;
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    if (rootsDirty_) {
        std::erase_if(roots_, [](Transform* t) { return !t->gameObject()->registered_; });
        rootsDirty_ = false;
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->registered_; });
}

void World::DestroySceneObjects() {
    const std::vector<Transform*> roots = roots_;
    for (Transform* t : roots) {
        GameObject* go = t->gameObject();
        // The flag is asked of roots only, so a child stays or goes with its root whatever its own
        // flag says.
        if (!go->survives_) DestroyNow(go);
    }
    CollectGarbage();
}

void World::Clear() {
    const std::vector<Transform*> roots = roots_;
    for (Transform* t : roots) DestroyNow(t->gameObject());
    // The queue holds raw pointers, so it is emptied before the memory behind them is freed.
    destroyQueue_.clear();
    delayed_.clear();
    garbage_ = true;
    CollectGarbage();
    routine_detail::carryGame = routine_detail::carryUnscaled = -1;
    Time::Reset();
}

// ---- templates ----

std::map<std::string, Templates::Builder>& Templates::Map() {
    static std::map<std::string, Builder> map;
    return map;
}
// A second registration under the same name replaces the first.
void Templates::Register(const std::string& name, Builder builder) { Map()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Map().count(name) != 0; }
void Templates::Clear() { Map().clear(); }
GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    auto it = Map().find(name);
    if (it == Map().end()) {
        Log::Error("Instantiate: no template named \"" + name + "\"");
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace engine
