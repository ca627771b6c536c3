/*
 * Records parameters, states and transitions by name, then turns those names into indices in a
 * single pass. The builder calls bump a revision through Touch(), and Resolve() rebuilds its
 * caches when that revision differs from the one it last worked from. Names are looked up in
 * Resolve(), so a transition may be declared before the states and parameters it mentions. The
 * default state and the transition lists that readers get are as fresh as the last Resolve(),
 * which therefore has to come first.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AnimatorController::Transition& AnimatorController::Transition::IfTrigger(std::string trigger) {
    conditions_.push_back({std::move(trigger), true, true});
    // The transition was already counted when it was added, but a Resolve() in between would have
    // left it out for having no condition. Bumping again gets it looked at once more.
    owner_->Touch();
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::IfBool(std::string parameter, bool value) {
    conditions_.push_back({std::move(parameter), false, value});
    owner_->Touch();
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::ExitTime(float normalizedTime) {
    // Zero and values above 1 pass: 2.5 waits for two and a half clip lengths. NaN, infinity and
    // negatives become 1, the end of the first pass.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) {
        Log::Warning(Cat("AnimatorController ", owner_->name_, ": exit time ", normalizedTime, " of ", from_,
                         " -> ", to_, " is invalid; using 1"));
        normalizedTime = 1;
    }
    hasExitTime_ = true;
    exitTime_ = normalizedTime;
    owner_->Touch();
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::Duration(float seconds) {
    // NaN, infinity, zero and negatives all end up as 0, an immediate switch, and nothing is
    // logged.
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    owner_->Touch();
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::CanTransitionToSelf(bool value) {
    toSelf_ = value;
    owner_->Touch();
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddParameter(std::string name, ParamType type, bool defaultValue) {
    Touch();
    // A repeated name is overwritten in place, so its index and those of the other parameters do
    // not shift.
    for (auto& p : parameters_) {
        if (p.name == name) {
            Log::Warning(Cat("AnimatorController ", name_, ": parameter ", name, " declared twice"));
            p.type = type;
            p.defaultValue = defaultValue;
            return *this;
        }
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), ParamType::Trigger, false);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), ParamType::Bool, defaultValue);
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    Touch();
    // Speed 0 is accepted and holds the state still; a negative or non-finite speed becomes 1.
    if (!std::isfinite(speed) || speed < 0) {
        Log::Warning(Cat("AnimatorController ", name_, ": state ", name, " has speed ", speed, "; using 1"));
        speed = 1;
    }
    // Overwriting in place also keeps the state order, on which the fallback default (index 0)
    // depends.
    for (auto& s : states_) {
        if (s.name == name) {
            Log::Warning(Cat("AnimatorController ", name_, ": state ", name, " declared twice"));
            s.clip = std::move(clip);
            s.speed = speed;
            return *this;
        }
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    Touch();
    // Not checked here, so the state may be added later. An empty name goes back to the first
    // state.
    defaultName_ = std::move(name);
    return *this;
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string from, std::string to) {
    Touch();
    Transition& t = transitions_.emplace_back();
    t.owner_ = this;
    t.from_ = std::move(from);
    t.to_ = std::move(to);
    return t;
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string to) {
    Transition& t = AddTransition("", std::move(to));
    // Resolve() goes by this flag, not by the empty source name, to skip the source lookup.
    t.anyState_ = true;
    return t;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null means either an unknown state or a state without a clip; use FindState to tell them apart.
std::shared_ptr<const AnimationClip> AnimatorController::GetClip(std::string_view state) const {
    const int i = FindState(state);
    return i < 0 ? nullptr : states_[static_cast<size_t>(i)].clip;
}

const std::vector<const AnimatorController::Transition*>& AnimatorController::transitionsFrom(
    int state) const {
    // A shared empty list lets the function return a reference for index -1 or for a state that
    // has not been resolved yet.
    static const std::vector<const Transition*> kNone;
    if (state < 0 || static_cast<size_t>(state) >= fromResolved_.size()) return kNone;
    return fromResolved_[static_cast<size_t>(state)];
}

void AnimatorController::Resolve() const {
    // The revision starts at 1 and the resolved one at 0, so the first call does the work even on
    // an empty controller.
    if (resolvedRevision_ == revision_) return;
    resolvedRevision_ = revision_;
    // Index 0 stays in force when the named default is missing; -1 means there are no states.
    defaultIndex_ = states_.empty() ? -1 : 0;
    if (!defaultName_.empty()) {
        const int i = FindState(defaultName_);
        if (i < 0)
            Log::Error(
                Cat("AnimatorController ", name_, ": default state ", defaultName_, " does not exist"));
        else
            defaultIndex_ = i;
    }
    anyResolved_.clear();
    // One list per state, even if it stays empty, so that a state's index is also its index here.
    fromResolved_.assign(states_.size(), {});
    for (const Transition& t : transitions_) {
        t.valid_ = false;
        const std::string label =
            Cat(name_, ": transition ", t.anyState_ ? "Any State" : t.from_, " -> ", t.to_);
        t.toIndex_ = FindState(t.to_);
        t.fromIndex_ = t.anyState_ ? -1 : FindState(t.from_);
        if (t.toIndex_ < 0 || (!t.anyState_ && t.fromIndex_ < 0)) {
            Log::Error(Cat("AnimatorController ", label, " names an unknown state; ignored"));
            continue;
        }
        bool ok = true;
        for (const auto& c : t.conditions_) {
            c.index = FindParameter(c.parameter);
            // The index test comes first because -1 must not reach the array. The two sides then
            // have to agree: IfBool on a trigger compares true with false and is rejected.
            const bool typeOk = c.index >= 0 && (parameters_[static_cast<size_t>(c.index)].type ==
                                                 ParamType::Trigger) == c.isTrigger;
            if (!typeOk) {
                Log::Error(Cat("AnimatorController ", label, ": no ", c.isTrigger ? "trigger" : "bool",
                               " named ", c.parameter, "; ignored"));
                // The loop goes on after a failure so that all bad conditions of the transition
                // are logged together.
                ok = false;
            }
        }
        if (!ok) continue;
        if (t.conditions_.empty() && !t.hasExitTime_) {
            Log::Error(
                Cat("AnimatorController ", label, " has neither a condition nor an exit time; ignored"));
            continue;
        }
        t.valid_ = true;
        // Pointers are appended in declaration order, and they stay usable because the deque does
        // not move its elements when it grows.
        if (t.anyState_)
            anyResolved_.push_back(&t);
        else
            fromResolved_[static_cast<size_t>(t.fromIndex_)].push_back(&t);
    }
}

}  // namespace engine
