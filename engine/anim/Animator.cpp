/*
 * Runs a state machine over an AnimatorController and writes the sampled clips to the object's
 * transform and fadeable. Bind copies the parameter defaults into values_ and enters the default
 * state; setters and Update then look for a transition, Enter starts it, and ApplyPose samples and
 * writes the result. next_ is -1 except during a crossfade, and no new transition begins while one
 * runs. settled_ stops the writing once a clip has nothing more to change, so code that changes
 * the state has to clear it.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr uint8_t Bit(AnimProperty p) {
    // One bit per property, by enum order: Scale is 1, Alpha 2, PositionOffset 4, RotationOffset
    // 8.
    return static_cast<uint8_t>(1u << static_cast<unsigned>(p));
}
// GetCurrentStateName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoState;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Bind();
    if (isActiveAndEnabled()) ApplyPose();
}

// Enabling starts over: the default state is entered and parameters set while disabled are lost.
// The rest pose is kept.
void Animator::OnEnable() {
    Bind();
    ApplyPose();
}

void Animator::Bind() {
    values_.clear();
    consumedFrame_.clear();
    current_ = next_ = -1;
    time_ = 0;
    settled_ = false;
    if (!controller_) {
        boundRevision_ = 0;
        return;
    }
    controller_->Resolve();
    boundRevision_ = controller_->revision();
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue ? 1 : 0);
    // -1 stands for a trigger that has not been consumed in any frame.
    consumedFrame_.assign(values_.size(), -1);
    current_ = controller_->defaultState();
}

// Parameter values and state numbers are positions in the controller's lists, so they are dropped
// and rebuilt when its revision has moved on. This also restarts the default state.
void Animator::EnsureBound() {
    if (controller_ && boundRevision_ != controller_->revision()) Bind();
}

void Animator::Rebind() {
    // Forgetting the rest pose makes the next offset write take the object's present position and
    // rotation as the new one.
    hasRestPosition_ = hasRestRotation_ = false;
    Bind();
    if (isActiveAndEnabled()) ApplyPose();
}

int Animator::Parameter(std::string_view name, AnimatorController::ParamType type) const {
    const char* kind = type == AnimatorController::ParamType::Trigger ? "trigger" : "bool";
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    // A parameter of the wrong type counts as missing. The size test covers GetBool, which is
    // const and does not rebind, when the controller has gained parameters since the last Bind.
    if (i < 0 || controller_->parameters()[static_cast<size_t>(i)].type != type ||
        static_cast<size_t>(i) >= values_.size()) {
        Log::Warning(Cat("Animator on ", gameObject() ? gameObject()->name() : std::string("?"), ": no ",
                         kind, " named \"", name, "\""));
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureBound();
    const int i = Parameter(name, AnimatorController::ParamType::Trigger);
    if (i < 0) return;
    // A trigger that has caused a transition is ignored for the rest of that frame, so several
    // callers setting it together cause one transition, not a chain.
    if (consumedFrame_[static_cast<size_t>(i)] == Time::frameCount()) return;  // already fired this frame
    values_[static_cast<size_t>(i)] = 1;
    // Tried at once rather than on the next Update. During a crossfade the trigger stays set in
    // values_ and is tried when the fade has ended.
    if (isActiveAndEnabled() && next_ < 0 && TryTransition()) ApplyPose();
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureBound();
    const int i = Parameter(name, AnimatorController::ParamType::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureBound();
    const int i = Parameter(name, AnimatorController::ParamType::Bool);
    if (i < 0) return;
    values_[static_cast<size_t>(i)] = value ? 1 : 0;
    if (isActiveAndEnabled() && next_ < 0 && TryTransition()) ApplyPose();
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorController::ParamType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

const std::string& Animator::GetCurrentStateName() const {
    if (!controller_ || current_ < 0 || static_cast<size_t>(current_) >= controller_->states().size())
        return kNoState;
    return controller_->states()[static_cast<size_t>(current_)].name;
}

const AnimationClip* Animator::Clip(int state) const {
    if (!controller_ || state < 0 || static_cast<size_t>(state) >= controller_->states().size())
        return nullptr;
    return controller_->states()[static_cast<size_t>(state)].clip.get();
}

float Animator::StateLength(int state) const {
    const AnimationClip* clip = Clip(state);
    // A state without a clip, or with one of length 0, counts as one second long. This avoids a
    // division by zero and lets exit times work there: 0.5 is reached after half a second at speed
    // 1.
    return clip && clip->length() > 0 ? clip->length() : 1.0f;
}

float Animator::StateSpeed(int state) const {
    if (!controller_ || state < 0 || static_cast<size_t>(state) >= controller_->states().size()) return 1;
    return controller_->states()[static_cast<size_t>(state)].speed;
}

float Animator::normalizedTime() const {
    // Not wrapped for loops: two and a half passes read 2.5.
    return current_ < 0 ? 0 : time_ / StateLength(current_);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureBound();
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Warning(Cat("Animator on ", gameObject()->name(), ": no state named \"", state, "\""));
        return;
    }
    current_ = i;
    next_ = -1;
    // The position is a share of the state's length: 0.5 in a clip of 2 seconds starts at 1
    // second. Negative or non-finite input starts at 0.
    time_ = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime * StateLength(i) : 0;
    settled_ = false;
    if (isActiveAndEnabled()) ApplyPose();
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        Log::Warning(Cat("Animator on ", gameObject()->name(), ": speed ", speed, " is invalid; using 0"));
        speed = 0;
    }
    speed_ = speed;
}

void Animator::SetFadeTarget(Fadeable* target) {
    fade_ = target;
    // The raw pointer cannot tell whether its object still exists; FindFade asks the component
    // reference instead.
    fadeOwner_ = dynamic_cast<Component*>(target);
    // Passing null returns to looking up a fadeable on the object itself.
    fadeExplicit_ = target != nullptr;
    if (target && !fadeOwner_) {
        Log::Warning(
            Cat("Animator on ", gameObject()->name(), ": the fade target is not a component; ignored"));
        fade_ = nullptr;
        fadeExplicit_ = false;
    }
}

void Animator::Start() {
    started_ = true;
    settled_ = false;  // write the offsets held back before the first frame
}

void Animator::Update() {
    EnsureBound();
    if (current_ < 0) return;
    updated_ = true;
    const float dt =
        (updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) *
        speed_;
    time_ += dt * StateSpeed(current_);
    // Both clocks advance during a crossfade, each at its own state's speed, while the fade itself
    // ignores state speeds.
    if (next_ >= 0) {
        nextTime_ += dt * StateSpeed(next_);
        transElapsed_ += dt;
        if (transElapsed_ >= transDuration_) {
            // Finish with the destination's own pose, then hand it the state.
            current_ = next_;
            // The new state goes on from where the fade brought it: at speed 1, a fade of 0.2
            // seconds leaves its clip about 0.2 seconds in, not at the start.
            time_ = nextTime_;
            next_ = -1;
            settled_ = false;
        }
    }
    // The pose at the new time comes first, so a clip that ends this frame shows its last key.
    ApplyPose();
    // At most one transition starts here per frame, and its first pose is written in the same
    // frame.
    if (next_ < 0 && TryTransition()) ApplyPose();
    // Even a settled pose needs further frames while an exit time lies ahead, because only Update
    // moves time_ towards it.
    if (next_ >= 0 || !settled_ || WaitsForExitTime()) Activity::KeepAwake();
}

// Looks at exit times only, not conditions: a transition whose time has passed but whose
// parameters do not match needs a setter call, not more frames.
bool Animator::WaitsForExitTime() const {
    if (!controller_ || current_ < 0) return false;
    const float t = normalizedTime();
    for (const auto* tr : controller_->anyStateTransitions())
        if (tr->hasExitTime_ && t < tr->exitTime_) return true;
    for (const auto* tr : controller_->transitionsFrom(current_))
        if (tr->hasExitTime_ && t < tr->exitTime_) return true;
    return false;
}

bool Animator::CanFire(const AnimatorController::Transition& t) const {
    // Without this, an any-state transition on a bool that stays true would restart its own state
    // over and over.
    if (t.anyState_ && t.toIndex_ == current_ && !t.toSelf_) return false;
    // Measured on the unwrapped time, so in a looping state an exit time of 0.5 stays passed after
    // the first half pass.
    if (t.hasExitTime_ && normalizedTime() < t.exitTime_) return false;
    for (const auto& c : t.conditions_) {
        const uint8_t v = values_[static_cast<size_t>(c.index)];
        // A trigger has to be set, a bool has to equal the wanted value; all conditions must hold,
        // and none at all also passes.
        if (c.isTrigger ? v == 0 : (v != 0) != c.value) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    if (!controller_ || current_ < 0) return false;
    const AnimatorController::Transition* chosen = nullptr;
    // Any-state transitions come before those of the current state, and within each list the first
    // that can fire wins.
    for (const auto* t : controller_->anyStateTransitions())
        if (CanFire(*t)) {
            chosen = t;
            break;
        }
    if (!chosen)
        for (const auto* t : controller_->transitionsFrom(current_))
            if (CanFire(*t)) {
                chosen = t;
                break;
            }
    if (!chosen) return false;
    // Only the triggers of the chosen transition are spent; other set triggers stay pending, and
    // bools keep their value.
    for (const auto& c : chosen->conditions_) {
        if (!c.isTrigger) continue;
        values_[static_cast<size_t>(c.index)] = 0;
        consumedFrame_[static_cast<size_t>(c.index)] = Time::frameCount();
    }
    Enter(chosen->toIndex_, chosen->duration_);
    return true;
}

void Animator::Enter(int state, float duration) {
    if (duration > 0) {
        // The fade starts from what the object shows now, not from the old clip, so values changed
        // by other code do not jump. current_ stays the old state until Update finishes the fade.
        snapshot_ = ReadPose();
        next_ = state;
        nextTime_ = 0;
        transElapsed_ = 0;
        transDuration_ = duration;
        return;
    }
    current_ = state;
    time_ = 0;
    next_ = -1;
    settled_ = false;
}

// The mask records which properties the clip drives; the rest keep the defaults of Pose and are
// not written.
Animator::Pose Animator::Sample(int state, float time) const {
    Pose p;
    const AnimationClip* clip = Clip(state);
    if (!clip) return p;
    if (clip->Has(AnimProperty::Scale)) {
        p.scale = clip->Sample(AnimProperty::Scale, time);
        p.mask |= Bit(AnimProperty::Scale);
    }
    if (clip->Has(AnimProperty::Alpha)) {
        p.alpha = clip->Sample(AnimProperty::Alpha, time).x;
        p.mask |= Bit(AnimProperty::Alpha);
    }
    if (clip->Has(AnimProperty::PositionOffset)) {
        p.offset = clip->Sample(AnimProperty::PositionOffset, time);
        p.mask |= Bit(AnimProperty::PositionOffset);
    }
    if (clip->Has(AnimProperty::RotationOffset)) {
        p.rotation = clip->Sample(AnimProperty::RotationOffset, time).x;
        p.mask |= Bit(AnimProperty::RotationOffset);
    }
    return p;
}

Animator::Pose Animator::ReadPose() {
    Transform* t = transform();
    Pose p;
    p.scale = t->localScale();
    Fadeable* f = FindFade();
    p.alpha = f ? f->GetAlpha() : 1;
    // Without a rest pose yet, the object stands at it.
    p.offset = hasRestPosition_ ? t->localPosition() - restPosition_ : Vec3{};
    p.rotation = hasRestRotation_ ? t->localRotation() - restRotation_ : 0;
    // All four properties are filled in, since the destination clip may drive any of them.
    p.mask = 0xF;
    return p;
}

void Animator::ApplyPose() {
    if (current_ < 0) return;
    if (next_ >= 0) {
        const Pose to = Sample(next_, nextTime_);
        const float w = transDuration_ > 0 ? Mathf::Clamp01(transElapsed_ / transDuration_) : 1;
        // Takes over the destination's mask, so a property that only the old clip drove stays
        // where it is. Halfway through a fade the weight is 0.5, and a scale going from 1 to 2 is
        // written as 1.5.
        Pose p = to;
        p.scale = Vec3::Lerp(snapshot_.scale, to.scale, w);
        p.alpha = Mathf::LerpUnclamped(snapshot_.alpha, to.alpha, w);
        p.offset = Vec3::Lerp(snapshot_.offset, to.offset, w);
        p.rotation = Mathf::LerpUnclamped(snapshot_.rotation, to.rotation, w);
        Write(p);
        return;
    }
    if (settled_) return;
    const AnimationClip* clip = Clip(current_);
    if (!clip || clip->Empty()) {
        settled_ = true;
        return;
    }
    const bool complete = Write(Sample(current_, time_));
    // A looping clip never settles. An alpha that found no fadeable keeps a finished clip
    // unsettled too, so the write is tried again when one may have been added.
    if (complete && !clip->loop() && time_ >= clip->length()) settled_ = true;
}

bool Animator::Write(const Pose& pose) {
    bool complete = true;
    Transform* t = transform();
    if (pose.mask & Bit(AnimProperty::Scale)) t->SetLocalScale(pose.scale);
    if (pose.mask & Bit(AnimProperty::Alpha)) {
        if (Fadeable* f = FindFade()) {
            f->SetAlpha(Mathf::Clamp01(pose.alpha));
        } else {
            complete = false;
            // Content may add the fadeable after the animator; only complain once a frame has passed.
            if (updated_ && !warnedNoFade_) {
                warnedNoFade_ = true;
                Log::Warning(Cat("Animator on ", gameObject()->name(),
                                 ": its clips fade, but the object has nothing fadeable"));
            }
        }
    }
    // Offsets wait for the first frame: content may still be laying the object out until then.
    if ((pose.mask & Bit(AnimProperty::PositionOffset)) && started_) {
        // Taken once and kept across states, so offsets do not add up: from a rest x of 10,
        // offsets 2 and then 3 give 12 and 13, not 15.
        if (!hasRestPosition_) {
            restPosition_ = t->localPosition();
            hasRestPosition_ = true;
        }
        t->SetLocalPosition(restPosition_ + pose.offset);
    }
    // Rotation has its own rest value, taken when a clip first drives it, which can be later than
    // the position's.
    if ((pose.mask & Bit(AnimProperty::RotationOffset)) && started_) {
        if (!hasRestRotation_) {
            restRotation_ = t->localRotation();
            hasRestRotation_ = true;
        }
        t->SetLocalRotation(restRotation_ + pose.rotation);
    }
    return complete;
}

Fadeable* Animator::FindFade() {
    // The cached target is used while its component lives. After that the pointer is cleared
    // before anything can call through it, and a target found automatically is searched for again.
    if (fadeOwner_.Get()) return fade_;
    fade_ = nullptr;
    if (fadeExplicit_ || !gameObject()) return nullptr;  // an explicit target that died is not replaced
    if (Fadeable* f = gameObject()->GetComponent<Fadeable>()) {
        fade_ = f;
        fadeOwner_ = dynamic_cast<Component*>(f);
    }
    return fade_;
}

}  // namespace engine
