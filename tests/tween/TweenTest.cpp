/*
 * Exercises the tween system through its public calls: each test starts tweens on fresh objects,
 * steps frames with the fixture, then checks the driven properties, the callback counts and
 * whether the tweens are still active. The main themes are lifetime (killing, completing and
 * destroying, also from inside callbacks), timing (delay, loops, pausing and time scale) and even
 * speed along paths. Expected values assume the fixed frame step of the fixture, so most waits run
 * slightly past a tween's end to absorb rounding.
 */
#include <cmath>
#include <vector>

#include "tests/tween/TweenFixture.h"
#include "tween/Tween.h"

using engine::Color;
using engine::CreateObject;
using engine::GameObject;
using engine::Vec3;
using tween::Ease;
using tween::LoopType;

namespace {
float X(GameObject* go) {
    return go->transform()->position().x;
}
}  // namespace

TEST_F(TweenTest, MoveReachesItsTargetWithTheDefaultEaseAndCompletesOnce) {
    GameObject* go = CreateObject("coin");
    go->transform()->SetPosition({2, 0});
    int done = 0;
    tween::MoveTo(go->transform(), {6, 0}, 1.0f).OnComplete([&] { ++done; });
    EXPECT_TRUE(tween::IsTweening(go));
    Seconds(0.5);
    EXPECT_NEAR(X(go), 2 + 4 * 0.75f, 1e-3f);  // out-quad at half time
    EXPECT_EQ(done, 0);
    // The total is now 1.1 seconds, a little beyond the duration, so the last frame has certainly
    // passed the end.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(X(go), 6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween::IsTweening(go));
    Seconds(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KindsDriveTheirProperties) {
    GameObject* parent = CreateObject("parent");
    parent->transform()->SetPosition({10, 0});
    GameObject* go = CreateObject("letter", parent->transform());
    auto* fade = go->AddComponent<FakeFade>();
    Color color;
    float value = -1;
    // The parent stands at x = 10, so a mix-up of local and world space would show up as a wrong
    // local position.
    tween::LocalMoveTo(go->transform(), {1, 2}, 0.2f);
    tween::ScaleTo(go->transform(), 1.3f, 0.2f);
    tween::RotateBy(go->transform(), -60, 0.2f);
    tween::FadeTo(go, 0, 0.2f);
    tween::ValueTo(go, 1.0f, 0.0f, 0.2f, [&](float v) { value = v; });
    tween::ValueTo(go, Color::White(), Color::Black(), 0.2f, [&](Color c) { color = c; });
    Seconds(0.25);
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{1, 2}));
    EXPECT_EQ(go->transform()->localScale(), (Vec3{1.3f, 1.3f, 1.3f}));
    // The angle keeps its sign: -60 is not turned into 300.
    EXPECT_FLOAT_EQ(go->transform()->localRotation(), -60);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(color, Color::Black());
    // The six tweens share one object without replacing one another, and all are gone once
    // finished.
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// The callback of a finishing tween may kill it again, kill by target and start the next step.
TEST_F(TweenTest, CompletionCallbackMayKillItselfAndChainTheNextTween) {
    GameObject* go = CreateObject("letter");
    int first = 0;
    // Declared before the tween is created so the callback can capture it by reference. It is
    // assigned before the first frame runs, so the callback sees the real handle.
    tween::Tween handle;
    handle = tween::ScaleTo(go->transform(), 1.3f, 0.15f).OnComplete([&] {
        ++first;
        handle.Kill();
        tween::Kill(go);
        EXPECT_FALSE(tween::IsTweening(go));
        // Started after the kill by target, so it must survive. If the finishing tween's cleanup
        // worked by target instead of by tween, it would remove this one too.
        tween::ScaleTo(go->transform(), 1.0f, 0.15f);
    });
    Seconds(0.2);
    EXPECT_EQ(first, 1);
    // The handle stands for the finished tween only, although a newer one is active on the same
    // object.
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(tween::IsTweening(go));
    Seconds(0.2);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_EQ(first, 1);
}

TEST_F(TweenTest, CompleteAndKillFromInsideCallbacks) {
    GameObject* go = CreateObject("go");
    int updates = 0, done = 0;
    tween::Tween t;
    t = tween::MoveTo(go->transform(), {5, 0}, 1.0f).OnUpdate([&] {
        // Completes about 0.05 seconds into a one-second move. The count staying at 3 shows that
        // jumping to the end stops further updates.
        if (++updates == 3) t.Complete();
    });
    t.OnComplete([&] {
        ++done;
        t.Complete();  // a second completion from inside does nothing
    });
    Seconds(0.5);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(X(go), 5);

    // A value callback that kills its own tween stops it before any other callback.
    bool completed = false;
    tween::Tween v;
    // The kill comes from the value callback itself, so the tween must not go on to completion,
    // even though the wait exceeds its duration.
    v = tween::ValueTo(go, 0.0f, 1.0f, 1.0f, [&](float) { v.Kill(); }).OnComplete([&] { completed = true; });
    Seconds(1.2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// Destroying what a tween depends on drops the tween silently. Run under ASan: nothing may touch
// the freed objects.
TEST_F(TweenTest, DestroyedTargetOwnerOrLinkEndsTheTweenWithoutCallbacks) {
    // One case for each thing a tween can depend on: its target, an ancestor of the target, the
    // component it drives or belongs to, a linked object, or the world itself.
    enum class Kill { Target, ParentOfTarget, FadeComponent, Link, WholeWorld };
    for (Kill what :
         {Kill::Target, Kill::ParentOfTarget, Kill::FadeComponent, Kill::Link, Kill::WholeWorld}) {
        SCOPED_TRACE(static_cast<int>(what));
        GameObject* root = CreateObject("root");
        GameObject* go = CreateObject("coin", root->transform());
        auto* fade = go->AddComponent<FakeFade>();
        GameObject* panel = CreateObject("panel");
        int calls = 0;
        auto count = [&calls] { ++calls; };
        // Moves the coin but is linked to the panel, so destroying either must end it. The arc is
        // slightly longer than 5 units, so at speed 3 it takes about 1.7 seconds and is still
        // running when the destroy comes.
        tween::MoveAlongAtSpeed(go->transform(), tween::ArcPath({0, 0}, {5, 0}, -0.4f), 3)
            .SetLink(panel)
            .OnUpdate(count)
            .OnComplete(count);
        tween::FadeTo(fade, 0, 1).OnUpdate(count).OnComplete(count);
        // Owned by the component instead of the object, so it has to end when only the component
        // is destroyed.
        tween::ValueTo(fade, 0.0f, 1.0f, 1, [&](float) { ++calls; }).OnComplete(count);
        Seconds(0.2);
        // Without this check the test could pass with tweens that had never started.
        ASSERT_GT(calls, 0);
        switch (what) {
            case Kill::Target:
                engine::Destroy(go);
                break;
            case Kill::ParentOfTarget:
                engine::Destroy(root);
                break;
            case Kill::FadeComponent:
                engine::Destroy(fade);
                break;
            case Kill::Link:
                engine::Destroy(panel);
                break;
            case Kill::WholeWorld:
                engine::World::Get().Clear();
                break;
        }
        Frame();  // the destroy takes effect at the end of this frame
        // Read after the frame above, because callbacks may still run during the frame in which
        // the destroy is requested.
        const int before = calls;
        Seconds(3);
        // Destroying the component leaves the move running, and destroying the panel leaves the
        // two fade tweens.
        if (what == Kill::FadeComponent || what == Kill::Link) {
            // The other tweens on the object carry on and finish normally.
            EXPECT_GT(calls, before);
        } else {
            EXPECT_EQ(calls, before);
            EXPECT_EQ(tween::ActiveCount(), 0);
        }
        // Removes the surviving objects and tweens so the next case starts from an empty world
        // with its own counter.
        engine::World::Get().Clear();
        tween::KillAll();
    }
}

TEST_F(TweenTest, PausedWhileTheObjectIsInactive) {
    GameObject* parent = CreateObject("dialog");
    GameObject* go = CreateObject("button", parent->transform());
    tween::LocalMoveTo(go->transform(), {1, 0}, 1).SetEase(Ease::Linear);
    Seconds(0.25);
    const float at = go->transform()->localPosition().x;
    // Switches off the parent, not the button: an inactive ancestor is enough to pause the tween.
    parent->SetActive(false);
    Seconds(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, at);
    // A paused tween still counts as tweening.
    EXPECT_TRUE(tween::IsTweening(go));
    parent->SetActive(true);
    Seconds(0.25);
    // Only active time counts: 0.25 seconds before the pause and 0.25 after it make half of the
    // linear move, as if the 2 seconds between had not passed.
    EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, PathsWithOneOrRepeatedPoints) {
    GameObject* go = CreateObject("go");
    int done = 0;
    // One point: the object goes there and holds it for the duration.
    tween::MoveAlong(go->transform(), {{3, 1}}, 0.5f).OnComplete([&] { ++done; });
    Frame();
    EXPECT_EQ(go->transform()->position(), (Vec3{3, 1}));
    // One frame plus 0.3 seconds is still short of the 0.5 second duration; the next 0.3 seconds
    // pass it.
    Seconds(0.3);
    EXPECT_EQ(done, 0);
    Seconds(0.3);
    EXPECT_EQ(done, 1);
    // At a speed there is no distance to cover: done in the first frame.
    tween::MoveAlongAtSpeed(go->transform(), {{4, 4}, {4, 4}}, 30).OnComplete([&] { ++done; });
    Frame();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(go->transform()->position(), (Vec3{4, 4}));
    // Repeats inside a path change nothing about the route.
    tween::MoveAlong(go->transform(), {{0, 0}, {0, 0}, {2, 2}, {2, 2}, {4, 0}}, 1).SetEase(Ease::Linear);
    // Seventy frames cover the whole one-second move and its end. The check runs on each frame
    // because a zero-length segment could give NaN for a moment and still finish at the right
    // place.
    for (int i = 0; i < 70; ++i) {
        Frame();
        const Vec3 p = go->transform()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
    }
    EXPECT_EQ(go->transform()->position(), (Vec3{4, 0}));
}

// Equal time, equal distance along the curve, however unequal the segments between the points.
TEST_F(TweenTest, ConstantSpeedAlongUnequalSegments) {
    GameObject* go = CreateObject("coin");
    auto t = tween::MoveAlongAtSpeed(go->transform(), {{0, 0}, {1, 0}, {6, 0}}, 6).SetEase(Ease::Linear);
    // The path is 6 units long and the speed is 6 units per second, so the duration is 1 second.
    EXPECT_NEAR(t.Duration(), 1.0f, 1e-3f);
    for (int i = 1; i <= 50; ++i) {
        Frame();
        // A frame is 1/60 second, so each one must cover 0.1 units, on the short first segment and
        // the long second one alike.
        ASSERT_NEAR(X(go), 0.1f * static_cast<float>(i), 3e-3f) << "frame " << i;
    }

    // On a curve: the step between frames stays the same.
    GameObject* other = CreateObject("letter");
    tween::MoveAlong(other->transform(), {{0, 0}, {0.5f, 1}, {5, 0}, {6, 3}}, 1).SetEase(Ease::Linear);
    Frame();
    Vec3 prev = other->transform()->position();
    std::vector<float> steps;
    // The first frame and these 55 stay below the 60 that the move takes. A step measured at or
    // after the end would be shortened and spoil the comparison.
    for (int i = 0; i < 55; ++i) {
        Frame();
        const Vec3 p = other->transform()->position();
        steps.push_back(Vec3::Distance(prev, p));
        prev = p;
    }
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    // The longest and shortest steps may differ by less than 5 percent of the longest.
    EXPECT_LT((*hi - *lo) / *hi, 0.05f);
}

TEST_F(TweenTest, DelayTakesStartValuesLateAndUnscaledTimeIgnoresTheTimeScale) {
    GameObject* a = CreateObject("a");
    GameObject* b = CreateObject("b");
    tween::MoveTo(a->transform(), {1, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    EXPECT_EQ(X(a), 0);
    a->transform()->SetPosition({-1, 0});  // moved during the delay: the tween starts from here
    // Brings the total to 0.75 seconds: 0.5 of delay and then half of the 0.5 second move.
    Seconds(0.5);
    EXPECT_NEAR(X(a), 0.0f, 0.05f);  // half way from -1 to 1
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(a), 1);

    engine::Time::SetTimeScale(0);
    tween::MoveTo(a->transform(), {0, 0}, 0.5f);
    tween::MoveTo(b->transform(), {3, 0}, 0.5f).SetUnscaledTime().SetDelay(0.2f);
    // Enough for the unscaled tween, whose delay and move take 0.7 seconds. The scaled one makes
    // no progress at a time scale of 0.
    Seconds(1);
    EXPECT_FLOAT_EQ(X(a), 1);
    EXPECT_FLOAT_EQ(X(b), 3);
    engine::Time::SetTimeScale(1);
    // The stopped move was kept, and now runs its full 0.5 seconds.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(X(a), 0);
}

TEST_F(TweenTest, Loops) {
    // atEnd depends on the parity of the loops for yoyo: two plays end back at 0, three end at 1.
    // A restarting move ends at 1.
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAHalf;  // x after 1.5 plays of a linear 0 -> 1 move
        float atEnd;
    };
    for (const Case& c : {Case{2, LoopType::Restart, 0.5f, 1}, Case{2, LoopType::Yoyo, 0.5f, 0},
                          Case{3, LoopType::Yoyo, 0.5f, 1}}) {
        SCOPED_TRACE(c.loops);
        GameObject* go = CreateObject("go");
        int done = 0;
        tween::LocalMoveTo(go->transform(), {1, 0}, 1)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++done; });
        Seconds(1.25);
        // Restart: back at the start and a quarter through; yoyo: a quarter on the way back.
        EXPECT_NEAR(X(go), c.type == LoopType::Restart ? 0.25f : 0.75f, 2e-3f);
        Seconds(0.25);
        EXPECT_NEAR(X(go), c.atOneAndAHalf, 2e-3f);
        EXPECT_EQ(done, 0);
        // Waits for the remaining plays and 0.1 seconds more: 0.6 seconds for two loops, 1.6 for
        // three.
        Seconds(c.loops - 1.5 + 0.1);
        EXPECT_FLOAT_EQ(X(go), c.atEnd);
        EXPECT_EQ(done, 1);
        // The destroy and the extra frame remove this object before the next case creates its own.
        engine::Destroy(go);
        Frame();
    }

    GameObject* light = CreateObject("light");
    auto spin = tween::RotateBy(light->transform(), 360, 1).SetLoops(-1).SetEase(Ease::Linear);
    Seconds(10.25);
    EXPECT_TRUE(spin.IsActive());
    // Ten full turns and a quarter read back as 90 degrees, not 3690.
    EXPECT_NEAR(light->transform()->localRotation(), 90, 0.5f);
    spin.Complete();  // endless: no end to jump to
    EXPECT_TRUE(spin.IsActive());
    // Asking for completion does not keep an endless tween alive: Kill still ends it, unlike
    // Complete above.
    tween::Kill(light, true);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    GameObject* go = CreateObject("preview");
    auto* content = go->AddComponent<FakeFade>();
    int done = 0;
    // The first argument makes the component the owner, which is what a kill by component matches.
    tween::ValueTo(content, 1.0f, 0.0f, 0.4f, [&](float a) { content->SetAlpha(a); }).OnComplete([&] {
        ++done;
    });
    tween::MoveTo(go->transform(), {1, 1}, 0.4f).OnComplete([&] { ++done; });
    Frame();
    EXPECT_TRUE(tween::IsTweening(content));
    EXPECT_TRUE(tween::IsTweening(go->transform()));
    tween::Kill(content);  // only the value tween it owns
    EXPECT_FALSE(tween::IsTweening(content));
    EXPECT_TRUE(tween::IsTweening(go));
    tween::Kill(go, true);  // the move jumps to its end and reports completion
    // Only the move is counted. The value tween was killed without completion, so it did not
    // report.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform()->position(), (Vec3{1, 1}));
    EXPECT_FALSE(tween::IsTweening(go));
}

TEST_F(TweenTest, BadRequestsAreLoggedAndHarmless) {
    GameObject* go = CreateObject("go");
    // The log counters are shared by the whole process, so the test compares against a starting
    // value.
    const int errors = engine::Log::Count(engine::LogLevel::Error);
    tween::Tween bad[] = {
        tween::MoveTo(nullptr, {1, 1}, 1),
        tween::MoveAlong(go->transform(), {}, 1),
        tween::MoveAlong(go->transform(), {{0, 0}, {NAN, 0}}, 1),
        tween::FadeTo(go, 0, 1),  // nothing fadeable on it
        tween::FadeTo(static_cast<engine::Fadeable*>(nullptr), 0, 1),
        tween::ValueTo(nullptr, 0.0f, 1.0f, 1, [](float) {}),
    };
    // Each of the six refused requests logs exactly one error.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + static_cast<int>(std::size(bad)));
    for (auto& t : bad) {
        // A refused request still returns a handle that can be chained, so callers need no check.
        // It stays inactive, and its completion callback must not run, not even through the
        // Complete below.
        EXPECT_FALSE(t.SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL(); }).IsActive());
        t.Complete();
    }
    // Odd numbers fall back to something sensible instead of hanging or producing NaN.
    tween::MoveAlongAtSpeed(go->transform(), {{0, 0}, {2, 0}}, 0);
    // A negative duration, like the zero speed above and the NaN duration below, leads straight to
    // the target: all three finish within the single frame that follows.
    tween::ScaleTo(go->transform(), 2, -1);
    // Only the loop count is negative in a regular way here, yet -7 must not make the tween
    // endless, or the active count at the end would not be 0.
    tween::RotateTo(go->transform(), 45, NAN).SetDelay(NAN).SetLoops(-7);
    Frame();
    EXPECT_EQ(go->transform()->position(), (Vec3{2, 0}));
    EXPECT_EQ(go->transform()->localScale().x, 2);
    EXPECT_EQ(go->transform()->localRotation(), 45);
    EXPECT_EQ(tween::ActiveCount(), 0);
}
