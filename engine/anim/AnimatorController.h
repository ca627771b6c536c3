#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A state machine definition: parameters, states with clips, transitions. Built once in code and
// shared by every Animator that plays it (per-instance state lives in the Animator).
//
//   auto c = std::make_shared<AnimatorController>("Dialog");
//   c->AddTrigger("show").AddState("Idle").AddState("show", showClip);
//   c->AddTransition("Idle", "show").IfTrigger("show");
//   c->AddTransition("show", "Idle").ExitTime(1);
//
// Names are resolved when an animator first uses the controller; a transition that names an unknown
// state or parameter, or that could fire every frame (no condition and no exit time), is logged and
// left out.
class AnimatorController {
public:
    enum class ParamType { Trigger, Bool };
    struct Parameter {
        std::string name;
        ParamType type;
        bool defaultValue;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be empty: the state drives nothing
        float speed;
    };

    class Transition {
    public:
        // All conditions must hold. A trigger condition consumes the trigger when the transition fires.
        Transition& IfTrigger(std::string trigger);
        Transition& IfBool(std::string parameter, bool value = true);
        // Also requires the source state's normalized time to have reached `normalizedTime`.
        Transition& ExitTime(float normalizedTime = 1);
        // Cross-fade from the pose at the moment of the switch into the new state over `seconds`.
        Transition& Duration(float seconds);
        // Any-state transitions skip the state they lead to unless this is set.
        Transition& CanTransitionToSelf(bool value = true);

    private:
        friend class AnimatorController;
        friend class Animator;
        struct Condition {
            std::string parameter;
            bool isTrigger;
            bool value;
            mutable int index = -1;  // resolved parameter
        };
        AnimatorController* owner_ = nullptr;
        std::string from_;  // empty: any state
        std::string to_;
        std::vector<Condition> conditions_;
        bool hasExitTime_ = false;
        float exitTime_ = 1;
        float duration_ = 0;
        bool toSelf_ = false;
        bool anyState_ = false;
        // Resolution caches, filled by the const Resolve().
        mutable int fromIndex_ = -1, toIndex_ = -1;
        mutable bool valid_ = false;
    };

    explicit AnimatorController(std::string name = "Animator");
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // Adding a name that exists already replaces it (and logs a warning).
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    // The first state added is the default state unless SetDefaultState names another.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                                 float speed = 1);
    AnimatorController& SetDefaultState(std::string name);
    // The returned reference stays valid while the controller lives; use it to add conditions.
    Transition& AddTransition(std::string from, std::string to);
    Transition& AddAnyStateTransition(std::string to);

    const std::string& name() const { return name_; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The clip of a state, or null (e.g. for a dialog's hiding time).
    std::shared_ptr<const AnimationClip> GetClip(std::string_view state) const;

    // Resolved view for the Animator. Resolve() is cheap when nothing changed since the last call.
    void Resolve() const;
    uint64_t revision() const { return revision_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    int defaultState() const { return defaultIndex_; }
    const std::vector<const Transition*>& anyStateTransitions() const { return anyResolved_; }
    const std::vector<const Transition*>& transitionsFrom(int state) const;

private:
    void Touch() { ++revision_; }
    AnimatorController& AddParameter(std::string name, ParamType type, bool defaultValue);

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::string defaultName_;
    std::deque<Transition> transitions_;  // deque: references handed out stay valid
    uint64_t revision_ = 1;

    mutable uint64_t resolvedRevision_ = 0;
    mutable int defaultIndex_ = -1;
    mutable std::vector<const Transition*> anyResolved_;
    mutable std::vector<std::vector<const Transition*>> fromResolved_;
};

}  // namespace engine
