#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/anim/Ease.h"
#include "tween/Path.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tween {

using engine::Ease;
constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType {
    Restart,  // every play runs from the start value to the end value
    Yoyo,     // every second play runs backwards
};

// Weak handle to a running tween; every call on a finished or killed tween does nothing.
//
// Lifetime: a tween belongs to its target's object. It is dropped without any callback once the
// target (or an object given to SetLink) is destroyed, and it is paused while the target's object is
// inactive in the hierarchy. Start values are taken when the tween starts (after its delay).
// Tweens advance once per frame, before components update; a tween made during a frame first
// moves in the next one.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; negative or non-finite counts as 0.
    Tween& SetDelay(float seconds);
    // `count` plays in all (0 and 1 both mean once); -1 repeats forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time, unaffected by the time scale (pauses, slow motion).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Decoration that repeats forever: in a window left without input for a while it finishes its
    // current cycle and rests there until the next input (so an idle screen costs nothing).
    // Headless and scripted runs never rest.
    Tween& SetAmbient(bool ambient = true);
    // Also kill the tween (silently) when `other` is destroyed, e.g. the component whose method the
    // completion callback calls.
    Tween& SetLink(engine::Object* other);
    // Called after every step that moved the target, including the last one.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once, after the final step. The tween is already dead inside the callback, so the
    // callback may start new tweens on the same target, or kill anything.
    Tween& OnComplete(std::function<void()> callback);

    // Stops where it is; no callback.
    void Kill();
    // Jumps to the end value and calls OnComplete. An endless tween has no end: nothing happens.
    void Complete();
    bool IsActive() const;
    // Seconds of one play (for speed-based paths, the length over the speed); 0 when not active.
    float Duration() const;

private:
    friend class Manager;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

// ---- Transform tweens. A null transform logs an error and gives an inactive tween. ----
Tween MoveTo(engine::Transform* target, engine::Vec3 worldPosition, float duration);
Tween LocalMoveTo(engine::Transform* target, engine::Vec3 localPosition, float duration);
// Moves along a Catmull-Rom curve through world points (the target jumps to the first point when it
// starts) at a constant speed along the curve, taking `duration` seconds. Eases apply to the
// distance travelled. An empty list logs an error; a single point is held for the duration.
Tween MoveAlong(engine::Transform* target, std::vector<engine::Vec3> worldPoints, float duration);
// As MoveAlong, at `unitsPerSecond`; a speed that is not positive logs an error and jumps to the end.
Tween MoveAlongAtSpeed(engine::Transform* target, std::vector<engine::Vec3> worldPoints,
                       float unitsPerSecond);
Tween ScaleTo(engine::Transform* target, engine::Vec3 localScale, float duration);
Tween ScaleTo(engine::Transform* target, float uniformScale, float duration);
// Local rotation about the view axis, in degrees; no wrapping (RotateTo 360 from 0 is a full turn).
Tween RotateTo(engine::Transform* target, float degrees, float duration);
Tween RotateBy(engine::Transform* target, float degrees, float duration);

// ---- Fades. The fadeable must be a component (canvas group, image, text, sprite). ----
Tween FadeTo(engine::Fadeable* target, float alpha, float duration);
// Fades the first Fadeable component on the object; none logs an error.
Tween FadeTo(engine::GameObject* target, float alpha, float duration);

// ---- Value tweens: `onValue` gets the eased value every step. The owner (a component or object)
// keeps the tween alive and pauses it while inactive; a null owner logs an error. ----
Tween ValueTo(engine::Object* owner, float from, float to, float duration,
              std::function<void(float)> onValue);
Tween ValueTo(engine::Object* owner, engine::Vec2 from, engine::Vec2 to, float duration,
              std::function<void(engine::Vec2)> onValue);
Tween ValueTo(engine::Object* owner, engine::Vec3 from, engine::Vec3 to, float duration,
              std::function<void(engine::Vec3)> onValue);
Tween ValueTo(engine::Object* owner, engine::Color from, engine::Color to, float duration,
              std::function<void(engine::Color)> onValue);

// ---- By target. A target matches tweens made on it and, for an object, every tween whose target
// lives on that object (its transform, its fadeables, value tweens it owns). ----
// Kills the target's tweens; with `complete`, finite ones jump to their end and call OnComplete first.
void Kill(engine::Object* target, bool complete = false);
bool IsTweening(engine::Object* target);
void KillAll();
// Tweens still running (for tests and diagnostics).
int ActiveCount();

}  // namespace tween
