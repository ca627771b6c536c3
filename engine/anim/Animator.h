#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object: the current state's clip drives the transform (scale,
// position and rotation offsets) and the alpha of a Fadeable on the object (e.g. a canvas group).
//
// Behaviour worth knowing:
// - Setting a trigger or a bool evaluates the transitions at once, so a dialog shown in the frame it
//   was created never draws its resting pose first. A trigger fires at most once per frame: setting
//   it again in the frame it was consumed does nothing. A trigger no transition uses stays set until
//   one does (or ResetTrigger).
// - During a cross-fade the current state is still the source; a trigger set then waits for the
//   destination state's transitions.
// - Re-enabling the animator (or reactivating its object) restarts the default state with default
//   parameters; the pose is not reset.
// - A non-looping clip stops writing once it has reached its end, so other code (or tweens) may
//   move the object afterwards.
// - Position and rotation offsets are added to the rest pose the object has at its first frame
//   (content may lay it out after adding the animator); until then only scale and alpha are driven.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Binds a controller (or none): default state, default parameters, its first pose applied.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names, or a trigger used as a bool, log a warning and do nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    // Empty without a controller or states.
    const std::string& GetCurrentStateName() const;
    // Seconds in the current state over its clip length (1 s for an empty state); passes 1 and keeps
    // growing, like the engine model (the integer part counts loops).
    float normalizedTime() const;
    bool IsInTransition() const { return next_ >= 0; }
    // Jumps to a state without a transition; an unknown name logs a warning.
    void Play(std::string_view state, float normalizedTime = 0);

    float speed() const { return speed_; }
    // Multiplies the state speeds; negative or non-finite values are logged and clamped to 0.
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Drives this Fadeable instead of the first one found on the object.
    void SetFadeTarget(Fadeable* target);
    // Takes the current position and rotation as the rest pose again and restarts the default state.
    void Rebind();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    struct Pose {
        Vec3 scale{1, 1, 1};
        float alpha = 1;
        Vec3 offset{};
        float rotation = 0;
        uint8_t mask = 0;
    };
    void Bind();
    void EnsureBound();
    int Parameter(std::string_view name, AnimatorController::ParamType type) const;
    bool TryTransition();
    // A transition from here will fire once the state has played long enough.
    bool WaitsForExitTime() const;
    bool CanFire(const AnimatorController::Transition& t) const;
    void Enter(int state, float duration);
    void ApplyPose();
    Pose Sample(int state, float time) const;
    Pose ReadPose();
    // False when part of the pose had nothing to drive (no fadeable yet).
    bool Write(const Pose& pose);
    Fadeable* FindFade();
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    const AnimationClip* Clip(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    // Per-instance runtime; a controller edited after binding is rebound at the next non-const call.
    uint64_t boundRevision_ = 0;
    std::vector<uint8_t> values_;
    std::vector<int64_t> consumedFrame_;
    int current_ = -1;
    float time_ = 0;
    int next_ = -1;
    float nextTime_ = 0, transElapsed_ = 0, transDuration_ = 0;
    Pose snapshot_;
    bool settled_ = false;

    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool hasRestPosition_ = false, hasRestRotation_ = false;
    Vec3 restPosition_{};
    float restRotation_ = 0;
    Ref<Component> fadeOwner_;
    Fadeable* fade_ = nullptr;
    bool fadeExplicit_ = false;
    bool warnedNoFade_ = false;
    bool updated_ = false;
    bool started_ = false;
};

}  // namespace engine
