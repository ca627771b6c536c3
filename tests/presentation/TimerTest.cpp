/*
 * Runs frames of a sixtieth of a second to check work that depends on time: tasks tied to an
 * owner, and decoration that spins or breathes. Tasks must be dropped with their owner, and
 * decoration must ask for frames while it moves and stop asking at rest. The activity state is
 * global, so the last test clears it before each measured frame and turns ambient rest off again
 * when done.
 */
#include "EngineFixture.h"
#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "presentation/CRotate.h"
#include "presentation/Timer.h"

using namespace engine;
using presentation::Timer;

TEST_F(EngineTest, ScheduledTaskRunsOnceAfterItsDelayOnlyWhileItsOwnerLives) {
    GameObject* keeper = CreateObject("Keeper");
    GameObject* doomed = CreateObject("Dialog");
    int kept = 0, dropped = 0, immediate = 0;
    Timer::Schedule(keeper->AddComponent<Component>(), 0.3f, [&] { ++kept; });
    Timer::Schedule(doomed->AddComponent<Component>(), 0.3f, [&] { ++dropped; });
    Timer::Schedule(keeper->transform(), 0.0f, [&] { ++immediate; });
    EXPECT_EQ(immediate, 0) << "a zero delay still waits for the next frame";
    Frames(6);  // 0.1 s
    EXPECT_EQ(immediate, 1);
    // The owner goes at 0.1 s of a 0.3 s delay, so its task is still pending. The 30 frames that
    // follow bring the total to 0.6 s, well past both delays.
    Destroy(doomed);
    Frames(30);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
    // A deactivated owner drops its tasks too.
    int paused = 0;
    Timer::Schedule(keeper->transform(), 0.1f, [&] { ++paused; });
    keeper->SetActive(false);
    // Twelve frames are 0.2 s, twice the delay. Waiting that long again after reactivation shows
    // that the task was dropped and not merely put on hold.
    Frames(12);
    keeper->SetActive(true);
    Frames(12);
    EXPECT_EQ(paused, 0);
}

TEST_F(EngineTest, PingPongBreathesBetweenItsSizes) {
    auto* p = CreateObject("Badge")->AddComponent<presentation::PingPong>();
    p->speed = 1;
    p->minSize = 1;
    p->maxSize = 1.5f;
    // Both start outside the range of sizes, so the first frame replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        lo = std::min(lo, p->transform()->localScale().x);
        hi = std::max(hi, p->transform()->localScale().x);
    }
    // Sizes are sampled once per frame and may miss the exact turning points, hence the tolerance.
    EXPECT_NEAR(lo, 1.0f, 0.02f);
    EXPECT_NEAR(hi, 1.5f, 0.02f);
}

// Spinning rays and breathing badges move without a tween: they must keep an idle window awake
// themselves while they move, and rest with it (held still, asking for no frames) once the player
// has left it alone, then carry on at the next input.
TEST_F(EngineTest, SpinAndBreathKeepTheWindowAwakeAndRestWithIt) {
    GameObject* go = CreateObject("Rays");
    auto* spin = go->AddComponent<presentation::CRotate>();
    spin->speed = -40;
    auto* breath = CreateObject("Badge")->AddComponent<presentation::PingPong>();
    auto pose = [&] { return std::pair{go->transform()->localRotation(), breath->transform()->localScale().x}; };
    auto frameAwake = [&] {
        // Clearing the state first means the answer reflects requests made during this one frame.
        Activity::Reset();
        Frame();
        return Activity::awake();
    };
    Activity::AllowAmbientRest(true);
    Activity::Stir(Time::unscaledTime());
    frameAwake();
    auto before = pose();
    EXPECT_TRUE(frameAwake()) << "moving decoration needs the next frame";
    // Each part is compared separately, because comparing the pairs would pass if just one of them
    // moved.
    EXPECT_NE(pose().first, before.first);
    EXPECT_NE(pose().second, before.second);

    Frames(int(Activity::kAmbientRestAfter * 60) + 2);
    before = pose();
    EXPECT_FALSE(frameAwake()) << "at rest it lets the window sleep";
    Frames(30);
    EXPECT_EQ(pose(), before) << "and holds still";

    Activity::Stir(Time::unscaledTime());
    EXPECT_TRUE(frameAwake());
    EXPECT_NE(pose(), before) << "input brings the motion back";
    Activity::AllowAmbientRest(false);
}
