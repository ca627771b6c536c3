#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tween/Tween.h"

namespace tween {

// What a tween does to its target. The manager checks the target's handle before every call, so
// an action may keep raw pointers to its target.
class Action {
public:
    virtual ~Action() = default;
    virtual void Begin() {}  // takes the start values
    virtual void Apply(float eased) = 0;
};

// Runs every tween. Subscribes itself to the world's pre-update event on first use; main thread only.
// Tweens live in reused slots; a kill only marks a slot, which is freed after the next pass, so
// callbacks may kill or create tweens (their own included) at any time.
class Manager {
public:
    static Manager& Get();

    Tween Create(engine::Object* target, std::unique_ptr<Action> action, float duration, const char* kind);
    // One frame: advances every tween by the frame's game or unscaled delta.
    void Step();

    // Handle operations.
    void SetEase(const Tween& t, Ease ease);
    void SetDelay(const Tween& t, float seconds);
    void SetLoops(const Tween& t, int count, LoopType type);
    void SetUnscaled(const Tween& t, bool unscaled);
    void SetLink(const Tween& t, engine::Object* other);
    void SetAmbient(const Tween& t, bool ambient);
    void SetOnUpdate(const Tween& t, std::function<void()> fn);
    void SetOnComplete(const Tween& t, std::function<void()> fn);
    void Kill(const Tween& t);
    void Complete(const Tween& t);
    bool IsActive(const Tween& t) const { return Find(t) != nullptr; }
    float Duration(const Tween& t) const;

    void KillTarget(engine::Object* target, bool complete);
    bool IsTweening(engine::Object* target) const;
    void KillAll();
    int ActiveCount() const;

private:
    struct Core {
        uint32_t generation = 1;
        bool alive = false;
        engine::Ref<engine::Object> target;
        engine::Ref<engine::GameObject> owner;
        engine::Ref<engine::Object> link;
        bool linked = false;
        std::unique_ptr<Action> action;
        double elapsed = 0;
        float duration = 0, delay = 0;
        Ease ease = kDefaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool started = false;
        bool ambient = false;
        bool resting = false;  // ambient, held at the end of a cycle
        std::function<void()> onUpdate, onComplete;
    };

    Manager();
    Core* Find(const Tween& t);
    const Core* Find(const Tween& t) const;
    bool Alive(const Core& c, uint32_t generation) const { return c.alive && c.generation == generation; }
    bool TargetsAlive(const Core& c) const;
    bool Matches(const Core& c, const engine::Object* target) const;
    void StepOne(Core& c, float dt);
    // An ambient endless tween's step while the window is idle: up to the end of its cycle, then
    // nothing. Answers the time to advance.
    double AmbientStep(Core& c, double dt) const;
    float Progress(const Core& c, double time, bool& finished) const;
    void Start(Core& c);
    void MarkDead(Core& c);
    void Finish(Core& c);
    void CompleteCore(Core& c);
    void Compact();
    // Runs a user callback; an exception is logged and kills the tween.
    bool Invoke(Core& c, const std::function<void()>& fn);

    std::deque<Core> slots_;  // deque: cores stay put while callbacks add tweens
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // slots in creation order
    bool dirty_ = false;
    bool stepping_ = false;
};

}  // namespace tween
