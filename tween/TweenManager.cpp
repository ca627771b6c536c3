/*
 * Advances the running tweens once per frame from the world's pre-update event. Create fills a
 * reused slot and returns a handle of slot index and generation; handle operations go through
 * Find, which ignores a handle whose generation has moved on. Step passes the slots listed in
 * active_ to StepOne, where Progress turns elapsed time into an eased fraction for the action.
 * Ending a tween only marks its slot dead and sets dirty_; Compact later empties the slot and puts
 * it on free_, but not during a pass, because Step is still indexing active_.
 */
#include "tween/TweenManager.h"

#include <cmath>
#include <exception>

#include "engine/core/Activity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace tween {
using engine::Log;

Manager& Manager::Get() {
    static Manager manager;
    return manager;
}

Manager::Manager() {
    // The world outlives every frame; the manager is never unsubscribed.
    engine::World::Get().OnPreUpdate().Add([this] { Step(); });
}

namespace {
// A component resolves to the object it sits on. Null, or anything that is neither object nor
// component, gives null, which Create refuses.
engine::GameObject* OwnerOf(engine::Object* o) {
    if (auto* go = dynamic_cast<engine::GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
    return nullptr;
}
}  // namespace

Tween Manager::Create(engine::Object* target, std::unique_ptr<Action> action, float duration,
                      const char* kind) {
    engine::GameObject* owner = OwnerOf(target);
    if (!target || !owner) {
        Log::Error(engine::Cat("Tween ", kind, ": no target object; nothing will move"));
        return {};
    }
    // NaN, infinite and negative durations become 0, and Progress ends a tween of duration 0 on
    // its first step past the delay.
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning(engine::Cat("Tween ", kind, " on ", owner->name(), ": duration ", duration,
                                 " is invalid; using 0"));
        duration = 0;
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Core& c = slots_[slot];
    // The generation must survive the reset, because MarkDead raised it when the slot's last tween
    // ended. If that tween had handle (3, 1), the new one gets (3, 2) and the old handle stays
    // inactive; starting again at 1 would revive it.
    const uint32_t generation = c.generation;
    c = Core{};
    c.generation = generation;
    c.alive = true;
    c.target = target;
    c.owner = owner;
    c.action = std::move(action);
    c.duration = duration;
    active_.push_back(slot);
    engine::Activity::KeepAwake();  // it starts moving next frame
    return Tween(slot, generation);
}

Manager::Core* Manager::Find(const Tween& t) {
    // A default handle holds UINT32_MAX as its slot and fails this range test, so it needs no
    // check of its own.
    if (t.slot_ >= slots_.size()) return nullptr;
    Core& c = slots_[t.slot_];
    return Alive(c, t.generation_) ? &c : nullptr;
}

const Manager::Core* Manager::Find(const Tween& t) const {
    if (t.slot_ >= slots_.size()) return nullptr;
    const Core& c = slots_[t.slot_];
    return Alive(c, t.generation_) ? &c : nullptr;
}

bool Manager::TargetsAlive(const Core& c) const {
    if (!c.target.Get() || !c.owner.Get()) return false;
    // The linked flag tells a tween that never had a link from one whose linked object is gone,
    // since link reads null in both cases.
    return !c.linked || c.link.Get() != nullptr;
}

bool Manager::Matches(const Core& c, const engine::Object* target) const {
    if (!c.alive) return false;
    return c.target.Get() == target || static_cast<const engine::Object*>(c.owner.Get()) == target;
}

// ---- handle operations ----

void Manager::SetEase(const Tween& t, Ease ease) {
    if (Core* c = Find(t)) c->ease = ease;
}

void Manager::SetDelay(const Tween& t, float seconds) {
    if (Core* c = Find(t)) c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void Manager::SetLoops(const Tween& t, int count, LoopType type) {
    Core* c = Find(t);
    if (!c) return;
    if (count < -1) {
        Log::Warning(engine::Cat("Tween: loop count ", count, " is invalid; playing once"));
        count = 1;
    }
    // From here on loops is either -1 or at least 1; Progress relies on this when it takes loops >
    // 0 to mean finite.
    c->loops = count == 0 ? 1 : count;
    c->loopType = type;
}

void Manager::SetUnscaled(const Tween& t, bool unscaled) {
    if (Core* c = Find(t)) c->unscaled = unscaled;
}

void Manager::SetLink(const Tween& t, engine::Object* other) {
    Core* c = Find(t);
    if (!c) return;
    c->link = other;
    c->linked = other != nullptr;
}

void Manager::SetAmbient(const Tween& t, bool ambient) {
    if (Core* c = Find(t)) c->ambient = ambient;
}

double Manager::AmbientStep(Core& c, double dt) const {
    // Only an endless tween with a positive duration can rest, which also keeps a zero cycle out
    // of fmod. On waking the full dt passes through with no catch-up, since elapsed stood still
    // during the rest.
    if (!c.ambient || c.loops != -1 || c.duration <= 0 ||
        !engine::Activity::AmbientResting(engine::Time::unscaledTime())) {
        c.resting = false;
        return dt;
    }
    if (c.resting) return 0;
    // A cycle ends where it began: a yoyo back at its start, a restart at its end.
    const double cycle = c.loopType == LoopType::Yoyo ? 2.0 * c.duration : c.duration;
    const double t = c.elapsed - c.delay;
    const double phase = t < 0 ? 0 : std::fmod(t, cycle);
    // With a yoyo of duration 2 the cycle is 4: at 5 seconds past the delay, phase is 1 and 3
    // seconds remain. At 3.99 a dt of 0.016 exceeds the remaining 0.01, so about 0.01 is returned
    // and the tween rests. During the delay, the rest point is the delay's end.
    const double toEnd = t < 0 ? -t : (phase == 0 && t > 0 ? 0 : cycle - phase);
    if (dt < toEnd) return dt;
    c.resting = true;
    return toEnd;
}

void Manager::SetOnUpdate(const Tween& t, std::function<void()> fn) {
    if (Core* c = Find(t)) c->onUpdate = std::move(fn);
}

void Manager::SetOnComplete(const Tween& t, std::function<void()> fn) {
    if (Core* c = Find(t)) c->onComplete = std::move(fn);
}

float Manager::Duration(const Tween& t) const {
    const Core* c = Find(t);
    return c ? c->duration : 0;
}

void Manager::Kill(const Tween& t) {
    if (Core* c = Find(t)) MarkDead(*c);
}

void Manager::Complete(const Tween& t) {
    if (Core* c = Find(t)) CompleteCore(*c);
}

void Manager::KillTarget(engine::Object* target, bool complete) {
    // A ref to a destroyed object reads null, so a null target would match tweens whose own target
    // is gone.
    if (!target) return;
    // Index loop over a snapshot: completion callbacks may start tweens, which are not touched.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Core& c = slots_[active_[i]];
        if (!Matches(c, target)) continue;
        if (complete && c.loops != -1)
            CompleteCore(c);
        else
            MarkDead(c);
    }
}

bool Manager::IsTweening(engine::Object* target) const {
    if (!target) return false;
    for (uint32_t slot : active_)
        if (Matches(slots_[slot], target)) return true;
    return false;
}

void Manager::KillAll() {
    // MarkDead runs no user code, so active_ cannot change under this loop. During a pass the
    // clean-up is left to the end of Step.
    for (uint32_t slot : active_) MarkDead(slots_[slot]);
    if (!stepping_) Compact();
}

int Manager::ActiveCount() const {
    int n = 0;
    // A tween whose target died since the last pass is still marked alive, so TargetsAlive keeps
    // it out of the count.
    for (uint32_t slot : active_) n += slots_[slot].alive && TargetsAlive(slots_[slot]);
    return n;
}

// ---- stepping ----

void Manager::Step() {
    if (stepping_) return;  // never re-entered from a callback
    // While this is set Compact returns at once, so callbacks can make active_ grow but not
    // shrink, and the indices below count stay valid.
    stepping_ = true;
    const float gameDt = engine::Time::deltaTime();
    const float realDt = engine::Time::unscaledDeltaTime();
    const size_t count = active_.size();  // tweens made during the pass start next frame
    for (size_t i = 0; i < count; ++i) {
        Core& c = slots_[active_[i]];
        StepOne(c, c.unscaled ? realDt : gameDt);
    }
    stepping_ = false;
    Compact();
    // A tween of an active object moves next frame (or waits out its delay); paused ones do not.
    for (uint32_t slot : active_) {
        const Core& c = slots_[slot];
        engine::GameObject* owner = c.owner.Get();
        if (!c.alive || c.resting || !owner || !owner->activeInHierarchy()) continue;
        if (c.elapsed < c.delay) {
            // With a delay of 2 and 0.5 elapsed, the wake-up is requested 1.5 seconds ahead
            // instead of keeping every frame running.
            const double wait = c.delay - c.elapsed;
            if (c.unscaled)
                engine::Activity::WakeIn(wait);
            else
                engine::Activity::WakeInGameTime(wait, engine::Time::timeScale());
        } else {
            // One moving tween already needs the next frame, so looking at the rest would add
            // nothing.
            engine::Activity::KeepAwake();
            break;
        }
    }
}

void Manager::StepOne(Core& c, float dt) {
    if (!c.alive) return;
    if (!TargetsAlive(c)) {
        MarkDead(c);  // the target died: no callback may run
        return;
    }
    // Returning before elapsed grows pauses the delay as well as the motion.
    if (!c.owner.Get()->activeInHierarchy()) return;
    if (c.ambient) {
        const bool wasResting = c.resting;
        dt = static_cast<float>(AmbientStep(c, dt));
        // The step that enters the rest still goes on to Apply, so the target reaches the rest
        // point; later ones stop here.
        if (wasResting && c.resting) return;
    }
    c.elapsed += dt;
    // Time beyond the delay is kept: with a delay of 0.5 and elapsed going from 0.49 to 0.51, the
    // first Progress call gets 0.01.
    if (c.elapsed < c.delay) return;
    const uint32_t generation = c.generation;
    if (!c.started) Start(c);
    bool finished = false;
    const float eased = Progress(c, c.elapsed - c.delay, finished);
    try {
        c.action->Apply(eased);
    } catch (const std::exception& e) {
        Log::Error(engine::Cat("Tween on ", c.owner.Get()->name(), ": update failed: ", e.what()));
        MarkDead(c);
        return;
    }
    // Apply may run user code that kills this tween; a dead tween gets neither its update nor its
    // completion callback.
    if (!Alive(c, generation)) return;
    if (c.onUpdate && !Invoke(c, c.onUpdate)) return;
    if (!Alive(c, generation)) return;
    if (finished) Finish(c);
}

void Manager::Start(Core& c) {
    c.started = true;
    c.action->Begin();
}

// Splits time into a play index and a fraction p of that play. With duration 2 and 3 loops, time
// 2.5 gives play 1 and p 0.25, which Yoyo turns into 0.75; from time 6 on, play is 2, p is 1 and
// finished is set. Easing comes after the flip, so a backward play retraces the forward curve.
float Manager::Progress(const Core& c, double time, bool& finished) const {
    const double d = c.duration;
    int64_t play;
    double p;
    if (d <= 0) {
        finished = true;  // also ends an endless loop of nothing
        play = c.loops > 0 ? c.loops - 1 : 0;
        p = 1;
    } else if (c.loops > 0 && time >= d * c.loops) {
        finished = true;
        play = c.loops - 1;
        p = 1;
    } else {
        play = static_cast<int64_t>(std::floor(time / d));
        p = (time - static_cast<double>(play) * d) / d;
    }
    if (c.loopType == LoopType::Yoyo && play % 2 == 1) p = 1 - p;
    return engine::Evaluate(c.ease, static_cast<float>(p));
}

void Manager::CompleteCore(Core& c) {
    if (!c.alive || c.loops == -1) return;
    if (!TargetsAlive(c)) {
        MarkDead(c);
        return;
    }
    const uint32_t generation = c.generation;
    // A tween completed during its delay has not taken its start values yet, so Begin has to run
    // before Apply.
    if (!c.started) Start(c);
    // The last play has index loops - 1, so an even yoyo count ends on a backward play: 2 plays
    // finish at the start value, as in Progress.
    const bool backwards = c.loopType == LoopType::Yoyo && c.loops % 2 == 0;
    try {
        c.action->Apply(backwards ? 0.0f : 1.0f);
    } catch (const std::exception& e) {
        Log::Error(engine::Cat("Tween on ", c.owner.Get()->name(), ": update failed: ", e.what()));
        MarkDead(c);
        return;
    }
    if (Alive(c, generation)) Finish(c);
}

// Moves the callback to a local and marks the tween dead before calling it. Inside the callback
// KillTarget skips this tween, and clearing the slot cannot destroy the function while it runs.
void Manager::Finish(Core& c) {
    std::function<void()> done = std::move(c.onComplete);
    c.onComplete = nullptr;
    MarkDead(c);
    if (!done) return;
    try {
        done();
    } catch (const std::exception& e) {
        Log::Error(engine::Cat("Tween completion callback failed: ", e.what()));
    }
}

bool Manager::Invoke(Core& c, const std::function<void()>& fn) {
    const uint32_t generation = c.generation;
    // A copy: the callback may replace or drop the stored one.
    std::function<void()> call = fn;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(engine::Cat("Tween callback failed: ", e.what()));
        if (Alive(c, generation)) MarkDead(c);
        return false;
    }
    return Alive(c, generation);
}

void Manager::MarkDead(Core& c) {
    // Several paths can end the same tween; this keeps the generation to one increase per life.
    if (!c.alive) return;
    c.alive = false;
    ++c.generation;  // handles read inactive from now on
    dirty_ = true;
}

void Manager::Compact() {
    if (!dirty_ || stepping_) return;
    // Cleared first, so that a tween killed by one of the destructors sets it again for the next
    // Compact.
    dirty_ = false;
    std::vector<std::unique_ptr<Action>> doomed;  // destroyed last: destructors may call back in
    std::vector<std::function<void()>> doomedFns;
    std::erase_if(active_, [&](uint32_t slot) {
        Core& c = slots_[slot];
        if (c.alive) return false;
        doomed.push_back(std::move(c.action));
        doomedFns.push_back(std::move(c.onUpdate));
        doomedFns.push_back(std::move(c.onComplete));
        // A moved-from std::function is left in an unspecified state, so both are emptied
        // explicitly.
        c.onUpdate = c.onComplete = nullptr;
        c.target.Reset();
        c.owner.Reset();
        c.link.Reset();
        free_.push_back(slot);
        return true;
    });
}

}  // namespace tween
