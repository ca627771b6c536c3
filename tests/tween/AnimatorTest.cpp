#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/StandardControllers.h"
#include "tests/tween/TweenFixture.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::CreateObject;
using engine::Ease;
using engine::GameObject;
using engine::Vec3;
namespace Standard = engine::StandardControllers;

class AnimatorTest : public TweenTest {
protected:
    // An object with a fadeable and an animator playing `controller`, as content builds a dialog.
    Animator* Make(std::shared_ptr<const AnimatorController> controller, const char* name = "dialog") {
        GameObject* go = CreateObject(name);
        fade = go->AddComponent<FakeFade>();
        return go->AddComponent<Animator>(std::move(controller));
    }
    static float Scale(Animator* a) { return a->transform()->localScale().x; }
    FakeFade* fade = nullptr;
};

TEST_F(AnimatorTest, DialogGoesIdleShowIdleHideIdle) {
    Animator* anim = Make(Standard::DialogController());
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(Scale(anim), 1);  // Idle drives nothing: the dialog keeps its own pose

    anim->SetTrigger("show");
    // At once, so the first frame drawn already shows the start of the animation.
    EXPECT_TRUE(anim->IsInState("show"));
    EXPECT_FLOAT_EQ(Scale(anim), 0.6f);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    Seconds(0.15);
    EXPECT_GT(Scale(anim), 0.9f);  // out-back is mostly there half way
    EXPECT_TRUE(anim->IsInState("show"));
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.03f);
    Seconds(0.2);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(Scale(anim), 1);
    EXPECT_FLOAT_EQ(fade->alpha, 1);

    anim->SetTrigger("hide");
    EXPECT_TRUE(anim->IsInState("hide"));
    Seconds(Standard::DialogHideClip()->length() + 0.05);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    EXPECT_FLOAT_EQ(Scale(anim), 0.6f);
    EXPECT_FLOAT_EQ(Standard::DialogHideClip()->length(), 0.3f);
}

TEST_F(AnimatorTest, TriggerFiresOncePerFrameAndWaitsWhenUnused) {
    Animator* anim = Make(Standard::DialogController());
    anim->SetTrigger("show");
    anim->SetTrigger("show");  // same frame: one request
    Seconds(0.4);
    EXPECT_TRUE(anim->IsInState("Idle"));
    Seconds(0.4);
    EXPECT_TRUE(anim->IsInState("Idle"));

    // Set while "show" plays (no transition uses it there): kept, and fires once back in Idle.
    anim->SetTrigger("show");
    Frame();
    anim->SetTrigger("show");
    Seconds(0.4);
    EXPECT_TRUE(anim->IsInState("show"));
    Seconds(0.4);
    EXPECT_TRUE(anim->IsInState("Idle"));

    // ResetTrigger drops a waiting trigger.
    anim->SetTrigger("show");
    Frame();
    anim->SetTrigger("hide");
    anim->ResetTrigger("hide");
    Seconds(0.8);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(fade->alpha, 1);
}

TEST_F(AnimatorTest, TriggerSetDuringACrossFadeActsAfterIt) {
    auto still = std::make_shared<AnimationClip>("still");
    still->Scale({{0, 2.0f}});
    auto c = std::make_shared<AnimatorController>("test");
    c->AddTrigger("go").AddTrigger("back").AddState("A").AddState("B", still);
    c->AddTransition("A", "B").IfTrigger("go").Duration(0.2f);
    c->AddTransition("B", "A").IfTrigger("back");
    Animator* anim = Make(c);
    anim->SetTrigger("go");
    Seconds(0.1);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsInState("A"));  // the source stays current until the fade ends
    EXPECT_NEAR(Scale(anim), 1.5f, 0.05f);
    anim->SetTrigger("back");
    EXPECT_TRUE(anim->IsInTransition());
    Seconds(0.05);
    EXPECT_TRUE(anim->IsInState("A"));
    Seconds(0.1);  // the fade ends, B becomes current and takes the waiting trigger
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsInState("A"));
    EXPECT_FLOAT_EQ(Scale(anim), 2);
}

TEST_F(AnimatorTest, ToastFollowsItsBool) {
    Animator* anim = Make(Standard::ToastController(), "toast");
    EXPECT_TRUE(anim->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    anim->SetBool("show", true);
    EXPECT_TRUE(anim->GetBool("show"));
    EXPECT_TRUE(anim->IsInState("Show"));
    Seconds(1.5);
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    anim->SetBool("show", false);
    EXPECT_TRUE(anim->IsInState("Hide"));
    Seconds(1);
    EXPECT_TRUE(anim->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    // Shown again half way through hiding: straight back in.
    anim->SetBool("show", true);
    Seconds(0.5);
    anim->SetBool("show", false);
    Seconds(0.1);
    anim->SetBool("show", true);
    EXPECT_TRUE(anim->IsInState("Show"));
}

TEST_F(AnimatorTest, ExitTimeWithAndWithoutConditions) {
    auto clip = std::make_shared<AnimationClip>("one second");
    clip->RotationOffset({{0, 0.0f}, {1, 90.0f}});
    auto c = std::make_shared<AnimatorController>("test");
    c->AddBool("ready").AddState("A", clip).AddState("B").AddState("C", clip);
    c->AddTransition("A", "B").ExitTime(0.5f);
    c->AddTransition("B", "C").ExitTime(0.25f).IfBool("ready");
    Animator* anim = Make(c);
    anim->transform()->SetLocalRotation(10);  // rest pose: the clip turns from here
    Seconds(0.4);
    EXPECT_TRUE(anim->IsInState("A"));
    EXPECT_NEAR(anim->transform()->localRotation(), 10 + 36, 1);
    Seconds(0.15);
    EXPECT_TRUE(anim->IsInState("B"));
    Seconds(2);  // exit time long passed, but the bool is false
    EXPECT_TRUE(anim->IsInState("B"));
    EXPECT_GT(anim->normalizedTime(), 1);  // keeps counting past the end
    anim->SetBool("ready", true);
    EXPECT_TRUE(anim->IsInState("C"));
    Seconds(1.1);
    EXPECT_FLOAT_EQ(anim->transform()->localRotation(), 100);
}

// Two fade-out requests in one frame (two scene switches) must not leave a trigger that blacks out
// the screen after the fade-in.
TEST_F(AnimatorTest, FaderOutAndInWithDoubleRequests) {
    Animator* anim = Make(Standard::FaderController(), "fader");
    EXPECT_TRUE(anim->IsInState("ScreenFader_Clear"));
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    anim->SetTrigger("fade_out");
    anim->SetTrigger("fade_out");
    Seconds(0.5);
    EXPECT_TRUE(anim->IsInState("ScreenFader_Out"));
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    anim->SetTrigger("fade_in");
    Seconds(0.5);
    EXPECT_TRUE(anim->IsInState("ScreenFader_Clear"));
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    Seconds(1);
    EXPECT_TRUE(anim->IsInState("ScreenFader_Clear"));

    // A stray fade-in while clear is used up, so the next fade-out holds.
    anim->SetTrigger("fade_in");
    Frame();
    anim->SetTrigger("fade_out");
    Seconds(1);
    EXPECT_TRUE(anim->IsInState("ScreenFader_Out"));
    EXPECT_FLOAT_EQ(fade->alpha, 1);
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultState) {
    Animator* anim = Make(Standard::DialogController());
    anim->SetTrigger("show");
    Seconds(0.1);
    anim->gameObject()->SetActive(false);  // a stacked dialog is hidden mid-animation
    Seconds(1);
    EXPECT_TRUE(anim->IsInState("show"));
    anim->gameObject()->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Idle"));  // so showing it again can start "show"
    anim->SetTrigger("show");
    EXPECT_FLOAT_EQ(Scale(anim), 0.6f);
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
    Animator* game = Make(Standard::DialogController(), "game");
    Animator* real = Make(Standard::DialogController(), "real");
    real->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    Animator* fast = Make(Standard::DialogController(), "fast");
    fast->SetSpeed(2);
    for (Animator* a : {game, real, fast}) a->SetTrigger("show");
    Seconds(0.2);
    EXPECT_TRUE(game->IsInState("show"));
    EXPECT_TRUE(fast->IsInState("Idle"));
    engine::Time::SetTimeScale(0);
    Seconds(0.5);
    EXPECT_TRUE(game->IsInState("show"));
    EXPECT_TRUE(real->IsInState("Idle"));
}

TEST_F(AnimatorTest, PositionOffsetsFollowEachInstancesRestPose) {
    auto bob = std::make_shared<AnimationClip>("bob", true);
    bob->PositionOffset({{0, Vec3{0, 0}}, {0.5f, Vec3{0, 1}, Ease::OutQuad}, {1, Vec3{0, 0}}});
    auto c = std::make_shared<AnimatorController>("bob");
    c->AddState("Bob", bob);
    GameObject* a = CreateObject("a");
    GameObject* b = CreateObject("b");
    a->transform()->SetLocalPosition({1, 0});
    b->transform()->SetLocalPosition({5, 5});
    a->AddComponent<Animator>(c);
    b->AddComponent<Animator>(c);
    Seconds(2.5);  // two and a half loops: at the top
    EXPECT_NEAR(a->transform()->localPosition().y, 1, 0.01f);
    EXPECT_NEAR(b->transform()->localPosition().y, 6, 0.01f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 5);
}

TEST_F(AnimatorTest, BadNamesAreLoggedAndIgnored) {
    const int warnings = engine::Log::Count(engine::LogLevel::Warning);
    const int errors = engine::Log::Count(engine::LogLevel::Error);
    auto c = std::make_shared<AnimatorController>("broken");
    c->AddTrigger("go").AddBool("flag").AddState("A");
    c->AddTransition("A", "Nowhere").IfTrigger("go");
    c->AddTransition("A", "A").IfTrigger("flag");  // a bool used as a trigger
    c->AddTransition("A", "A");                    // would fire every frame
    Animator* anim = Make(c);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + 3);
    anim->SetTrigger("missing");
    anim->SetBool("go", true);
    EXPECT_FALSE(anim->GetBool("flag"));
    anim->Play("Nowhere");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 3);
    anim->SetTrigger("go");
    Frames(3);
    EXPECT_TRUE(anim->IsInState("A"));

    GameObject* bare = CreateObject("bare");
    Animator* none = bare->AddComponent<Animator>();
    none->SetTrigger("show");
    EXPECT_EQ(none->GetCurrentStateName(), "");
    Frame();
}
