/*
 * Builds the dialog, toast and screen-fade state machines in code. Each public function keeps its
 * result in a local static, so the clips and the controller are made on the first call and shared
 * from then on. The pointers are to const because an edit would reach every animator playing that
 * controller. The dialog controller plays the very clip that DialogHideClip() returns, which keeps
 * a caller's waiting time equal to the animation.
 */
#include "engine/anim/StandardControllers.h"

namespace engine::StandardControllers {
namespace {
constexpr float kDialogTime = 0.3f;
constexpr float kToastTime = 0.25f;

std::shared_ptr<AnimationClip> MakeDialogHide() {
    auto clip = std::make_shared<AnimationClip>("hide");
    // An in-back curve first dips below zero progress, so the scale swells slightly past 1 before
    // shrinking to 0.6.
    clip->Scale({{0, 1.0f}, {kDialogTime, 0.6f, Ease::InBack}});
    clip->Alpha({{0, 1.0f}, {kDialogTime, 0.0f, Ease::InQuad}});
    return clip;
}
}  // namespace

std::shared_ptr<const AnimationClip> DialogHideClip() {
    static const std::shared_ptr<const AnimationClip> clip = MakeDialogHide();
    return clip;
}

std::shared_ptr<const AnimatorController> DialogController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto show = std::make_shared<AnimationClip>("show");
        show->Scale({{0, 0.6f}, {kDialogTime, 1.0f, Ease::OutBack}});
        show->Alpha({{0, 0.0f}, {kDialogTime, 1.0f, Ease::OutQuad}});
        auto c = std::make_shared<AnimatorController>("Dialog");
        c->AddTrigger("show").AddTrigger("hide");
        // Idle comes first and is thus the default. It has no clip, so the last pose remains:
        // scale 1 and alpha 1 after show, 0.6 and 0 after hide.
        c->AddState("Idle").AddState("show", show).AddState("hide", DialogHideClip());
        c->AddTransition("Idle", "show").IfTrigger("show");
        c->AddTransition("Idle", "hide").IfTrigger("hide");
        c->AddTransition("show", "Idle").ExitTime(1);
        c->AddTransition("hide", "Idle").ExitTime(1);
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ToastController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto hidden = std::make_shared<AnimationClip>("Hidden");
        // A single key holds alpha at 0, keeping the toast invisible until it is first shown.
        hidden->Alpha({{0, 0.0f}});
        auto show = std::make_shared<AnimationClip>("Show");
        show->Alpha({{0, 0.0f}, {kToastTime, 1.0f, Ease::OutQuad}});
        show->Scale({{0, 0.8f}, {kToastTime, 1.0f, Ease::OutBack}});
        auto hide = std::make_shared<AnimationClip>("Hide");
        hide->Alpha({{0, 1.0f}, {kToastTime, 0.0f, Ease::InQuad}});
        auto c = std::make_shared<AnimatorController>("Toast");
        c->AddBool("show");
        c->AddState("Hidden", hidden).AddState("Show", show).AddState("Hide", hide);
        c->AddTransition("Hidden", "Show").IfBool("show", true);
        // Show has no exit time, so the toast stays up for as long as the bool is true.
        c->AddTransition("Show", "Hide").IfBool("show", false);
        // Setting the bool again during the hide returns to Show without passing through Hidden.
        c->AddTransition("Hide", "Show").IfBool("show", true);
        c->AddTransition("Hide", "Hidden").ExitTime(1);
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> FaderController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clear = std::make_shared<AnimationClip>("ScreenFader_Clear");
        clear->Alpha({{0, 0.0f}});
        auto out = std::make_shared<AnimationClip>("ScreenFader_Out");
        out->Alpha({{0, 0.0f}, {kFadeDuration, 1.0f}});
        auto in = std::make_shared<AnimationClip>("ScreenFader_In");
        in->Alpha({{0, 1.0f}, {kFadeDuration, 0.0f}});
        auto c = std::make_shared<AnimatorController>("ScreenFader");
        c->AddTrigger("fade_out").AddTrigger("fade_in");
        c->AddState("ScreenFader_Clear", clear)
            .AddState("ScreenFader_Out", out)
            .AddState("ScreenFader_In", in);
        // A repeated fade_out does not restart this state, since CanTransitionToSelf is left off;
        // a restart would drop the alpha from 1 to 0.
        c->AddAnyStateTransition("ScreenFader_Out").IfTrigger("fade_out");
        c->AddTransition("ScreenFader_Out", "ScreenFader_In").IfTrigger("fade_in");
        // Without this self-transition a stray fade_in would stay set and send the next fade_out
        // straight on to ScreenFader_In.
        c->AddTransition("ScreenFader_Clear", "ScreenFader_Clear").IfTrigger("fade_in");
        c->AddTransition("ScreenFader_In", "ScreenFader_Clear").ExitTime(1);
        return c;
    }();
    return controller;
}

}  // namespace engine::StandardControllers
