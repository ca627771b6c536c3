/*
 * Turns animation requests into actions that a shared manager runs. A factory checks what it
 * needs, builds an action holding the target and end value, and passes it to the manager, which
 * returns the handle; a refused request logs an error and returns a default handle. Where an
 * action overrides Begin, that call reads the starting value from the target, so it has to come
 * before Apply, which writes the value for the given progress. The handle's setters forward to the
 * manager and return the same handle, so settings can be chained after a factory call.
 */
#include "tween/Tween.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tween/TweenManager.h"

namespace tween {
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// ---- handle ----

Tween& Tween::SetEase(Ease ease) {
    Manager::Get().SetEase(*this, ease);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    Manager::Get().SetDelay(*this, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    Manager::Get().SetLoops(*this, count, type);
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    Manager::Get().SetUnscaled(*this, unscaled);
    return *this;
}
Tween& Tween::SetAmbient(bool ambient) {
    Manager::Get().SetAmbient(*this, ambient);
    return *this;
}
Tween& Tween::SetLink(engine::Object* other) {
    Manager::Get().SetLink(*this, other);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    Manager::Get().SetOnUpdate(*this, std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    Manager::Get().SetOnComplete(*this, std::move(callback));
    return *this;
}
void Tween::Kill() {
    Manager::Get().Kill(*this);
}
void Tween::Complete() {
    Manager::Get().Complete(*this);
}
bool Tween::IsActive() const {
    return Manager::Get().IsActive(*this);
}
float Tween::Duration() const {
    return Manager::Get().Duration(*this);
}

// ---- actions ----

namespace {
// Unclamped (back and elastic overshoot), and exact at the end so a finished tween sits on its target.
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return t == 1 ? b : Vec3::Lerp(a, b, t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return t == 1 ? b : Vec2::Lerp(a, b, t);
}
float Lerp(float a, float b, float t) {
    // Only a t of exactly 1 takes the shortcut. An overshooting 1.1 between 0 and 10 still gives
    // 11, whereas a blend at 1 could miss the target through float rounding.
    return t == 1 ? b : engine::Mathf::LerpUnclamped(a, b, t);
}
Color Lerp(Color a, Color b, float t) {
    return t == 1 ? b : Color::Lerp(a, b, t);
}

// Begin and Apply have to use the same space, or a start relative to the parent would be blended
// with a world target.
enum class Space { World, Local };

// The start is read in Begin and not in the constructor, so a position change made between
// creation and Begin is taken into account.
class MoveAction final : public Action {
public:
    MoveAction(engine::Transform* t, Vec3 to, Space space) : t_(t), to_(to), space_(space) {}
    void Begin() override { from_ = space_ == Space::World ? t_->position() : t_->localPosition(); }
    void Apply(float e) override {
        const Vec3 p = Lerp(from_, to_, e);
        if (space_ == Space::World)
            t_->SetPosition(p);
        else
            t_->SetLocalPosition(p);
    }

private:
    engine::Transform* t_;
    Vec3 from_{}, to_;
    Space space_;
};

// Has no Begin: the start is the first path point, wherever the transform stands, so the first
// Apply can make it jump.
class PathAction final : public Action {
public:
    PathAction(engine::Transform* t, Path path) : t_(t), path_(std::move(path)) {}
    // Progress is turned into distance, which keeps the speed even under linear easing: 0.25 on a
    // path of length 8 looks up distance 2. Overshoot does not leave the path, since the lookup
    // clamps to its ends.
    void Apply(float e) override { t_->SetPosition(path_.PointAtDistance(e * path_.length(), hint_)); }
    const Path& path() const { return path_; }

private:
    engine::Transform* t_;
    Path path_;
    // Table index of the last lookup, kept between calls. A stale value costs only a binary
    // search, because the lookup checks it first.
    size_t hint_ = 0;
};

class ScaleAction final : public Action {
public:
    ScaleAction(engine::Transform* t, Vec3 to) : t_(t), to_(to) {}
    void Begin() override { from_ = t_->localScale(); }
    void Apply(float e) override { t_->SetLocalScale(Lerp(from_, to_, e)); }

private:
    engine::Transform* t_;
    Vec3 from_{}, to_;
};

// Angles are blended as plain numbers with no wrap at 360, so going from 350 to 10 turns back
// through 340 degrees instead of forward through 20.
class RotateAction final : public Action {
public:
    RotateAction(engine::Transform* t, float degrees, bool relative)
        : t_(t), to_(degrees), relative_(relative) {}
    void Begin() override {
        from_ = t_->localRotation();
        // Changes to_ from an offset into an absolute angle: starting at 30, a turn by 90 ends at
        // 120. Each further Begin would add the current rotation again.
        if (relative_) to_ += from_;
    }
    void Apply(float e) override { t_->SetLocalRotation(Lerp(from_, to_, e)); }

private:
    engine::Transform* t_;
    float from_ = 0, to_;
    bool relative_;
};

class FadeAction final : public Action {
public:
    FadeAction(engine::Fadeable* f, float to) : f_(f), to_(to) {}
    void Begin() override { from_ = f_->GetAlpha(); }
    // Easing overshoot, or a requested alpha outside 0..1, is cut off here: a fade from 0 to 1 at
    // progress 1.1 sets 1.
    void Apply(float e) override { f_->SetAlpha(engine::Mathf::Clamp01(Lerp(from_, to_, e))); }

private:
    engine::Fadeable* f_;
    float from_ = 1, to_;
};

// Both ends are given by the caller, so there is nothing to read in Begin. T needs a matching Lerp
// overload above.
template <typename T>
class ValueAction final : public Action {
public:
    ValueAction(T from, T to, std::function<void(T)> fn) : from_(from), to_(to), fn_(std::move(fn)) {}
    void Apply(float e) override {
        // Calling an empty std::function would throw, so a tween without a callback just does
        // nothing at this step.
        if (fn_) fn_(Lerp(from_, to_, e));
    }

private:
    T from_, to_;
    std::function<void(T)> fn_;
};

bool CheckTransform(engine::Transform* t, const char* kind) {
    if (t) return true;
    engine::Log::Error(engine::Cat("Tween ", kind, ": the transform is null; nothing will move"));
    return false;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Needs a non-null transform, since its messages name the game object. Callers therefore test
// CheckTransform first and rely on || stopping there.
bool CheckPoints(const std::vector<Vec3>& points, engine::Transform* t, const char* kind) {
    if (points.empty()) {
        engine::Log::Error(
            engine::Cat("Tween ", kind, " on ", t->gameObject()->name(), ": the path has no points"));
        return false;
    }
    // Path sums the distances from sample to sample, so one non-finite coordinate could spoil the
    // length and the positions derived from it.
    for (const Vec3& p : points)
        if (!Finite(p)) {
            engine::Log::Error(engine::Cat("Tween ", kind, " on ", t->gameObject()->name(),
                                           ": the path has a non-finite point"));
            return false;
        }
    return true;
}

// Shared body of the ValueTo overloads. The owner is passed on untested, and it is the object the
// tween is created for, not something the action writes to.
template <typename T>
Tween MakeValue(engine::Object* owner, T from, T to, float duration, std::function<void(T)> fn) {
    return Manager::Get().Create(owner, std::make_unique<ValueAction<T>>(from, to, std::move(fn)), duration,
                                 "ValueTo");
}
}  // namespace

// ---- factories ----

Tween MoveTo(engine::Transform* target, Vec3 worldPosition, float duration) {
    if (!CheckTransform(target, "MoveTo")) return {};
    return Manager::Get().Create(target, std::make_unique<MoveAction>(target, worldPosition, Space::World),
                                 duration, "MoveTo");
}

Tween LocalMoveTo(engine::Transform* target, Vec3 localPosition, float duration) {
    if (!CheckTransform(target, "LocalMoveTo")) return {};
    return Manager::Get().Create(target, std::make_unique<MoveAction>(target, localPosition, Space::Local),
                                 duration, "LocalMoveTo");
}

Tween MoveAlong(engine::Transform* target, std::vector<Vec3> worldPoints, float duration) {
    if (!CheckTransform(target, "MoveAlong") || !CheckPoints(worldPoints, target, "MoveAlong")) return {};
    return Manager::Get().Create(target, std::make_unique<PathAction>(target, Path(std::move(worldPoints))),
                                 duration, "MoveAlong");
}

Tween MoveAlongAtSpeed(engine::Transform* target, std::vector<Vec3> worldPoints, float unitsPerSecond) {
    if (!CheckTransform(target, "MoveAlongAtSpeed") || !CheckPoints(worldPoints, target, "MoveAlongAtSpeed"))
        return {};
    // The action is built before the duration is known, because the time depends on the length of
    // the sampled curve, which exceeds the straight distances between points when the path bends.
    auto action = std::make_unique<PathAction>(target, Path(std::move(worldPoints)));
    float duration = 0;
    // A length of 12 at 4 units per second lasts 3 seconds. Zero, negative, infinite and NaN
    // speeds leave the duration at 0, and the tween is still created.
    if (std::isfinite(unitsPerSecond) && unitsPerSecond > 0) {
        duration = action->path().length() / unitsPerSecond;
    } else {
        engine::Log::Error(engine::Cat("Tween MoveAlongAtSpeed on ", target->gameObject()->name(), ": speed ",
                                       unitsPerSecond, " is not positive; jumping to the end"));
    }
    return Manager::Get().Create(target, std::move(action), duration, "MoveAlongAtSpeed");
}

Tween ScaleTo(engine::Transform* target, Vec3 localScale, float duration) {
    if (!CheckTransform(target, "ScaleTo")) return {};
    return Manager::Get().Create(target, std::make_unique<ScaleAction>(target, localScale), duration,
                                 "ScaleTo");
}

// Sets z as well as x and y.
Tween ScaleTo(engine::Transform* target, float uniformScale, float duration) {
    return ScaleTo(target, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween RotateTo(engine::Transform* target, float degrees, float duration) {
    if (!CheckTransform(target, "RotateTo")) return {};
    return Manager::Get().Create(target, std::make_unique<RotateAction>(target, degrees, false), duration,
                                 "RotateTo");
}

// The degrees are added to the rotation found in Begin, not to the one at the time of this call.
Tween RotateBy(engine::Transform* target, float degrees, float duration) {
    if (!CheckTransform(target, "RotateBy")) return {};
    return Manager::Get().Create(target, std::make_unique<RotateAction>(target, degrees, true), duration,
                                 "RotateBy");
}

Tween FadeTo(engine::Fadeable* target, float alpha, float duration) {
    // The manager needs an engine object to tie the tween to, and Fadeable alone does not provide
    // one. The cast gives null for a null target too, so one test covers both cases and the
    // message tells them apart.
    auto* component = dynamic_cast<engine::Component*>(target);
    if (!component) {
        engine::Log::Error(target ? "Tween FadeTo: the fadeable is not a component; nothing will fade"
                                  : "Tween FadeTo: the fadeable is null; nothing will fade");
        return {};
    }
    return Manager::Get().Create(component, std::make_unique<FadeAction>(target, alpha), duration, "FadeTo");
}

Tween FadeTo(engine::GameObject* target, float alpha, float duration) {
    // Finds the fadeable component and hands over to the overload above, so the tween is created
    // for that component and not for the game object.
    engine::Fadeable* f = target ? target->GetComponent<engine::Fadeable>() : nullptr;
    if (!f) {
        engine::Log::Error(engine::Cat("Tween FadeTo: ", target ? target->name() : std::string("null object"),
                                       " has nothing fadeable"));
        return {};
    }
    return FadeTo(f, alpha, duration);
}

Tween ValueTo(engine::Object* owner, float from, float to, float duration,
              std::function<void(float)> onValue) {
    return MakeValue(owner, from, to, duration, std::move(onValue));
}
Tween ValueTo(engine::Object* owner, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onValue) {
    return MakeValue(owner, from, to, duration, std::move(onValue));
}
Tween ValueTo(engine::Object* owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue) {
    return MakeValue(owner, from, to, duration, std::move(onValue));
}
Tween ValueTo(engine::Object* owner, Color from, Color to, float duration,
              std::function<void(Color)> onValue) {
    return MakeValue(owner, from, to, duration, std::move(onValue));
}

// Reaches tweens by object instead of by handle. The object given at creation is the Transform for
// moves, scales and rotations, the component for fades, and the owner for ValueTo.
void Kill(engine::Object* target, bool complete) {
    Manager::Get().KillTarget(target, complete);
}
bool IsTweening(engine::Object* target) {
    return Manager::Get().IsTweening(target);
}
void KillAll() {
    Manager::Get().KillAll();
}
int ActiveCount() {
    return Manager::Get().ActiveCount();
}

}  // namespace tween
