#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Host : Component {
    std::vector<int64_t> marks;  // frame numbers at which the routine got past each wait

    Routine WaitTwice(double seconds) {
        co_await WaitForSeconds(seconds);
        marks.push_back(Time::frameCount());
        co_await WaitForSeconds(seconds);
        marks.push_back(Time::frameCount());
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            marks.push_back(Time::frameCount());
        }
    }
    Routine Inner(int* steps) {
        ++*steps;
        co_await NextFrame{};
        ++*steps;
    }
    Routine Outer(int* steps) {
        co_await Inner(steps);
        marks.push_back(Time::frameCount());
        co_await Inner(steps);
        marks.push_back(Time::frameCount());
    }
    Routine Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine CatchChild(bool* caught) {
        try {
            co_await Thrower();
        } catch (const std::runtime_error&) {
            *caught = true;
        }
    }
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        marks.push_back(Time::frameCount());
    }
    Routine EndOfFrameThenNext(std::vector<std::string>* j) {
        co_await WaitForEndOfFrame{};
        j->push_back("eof");
        co_await NextFrame{};
        j->push_back("next");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.1);
        marks.push_back(Time::frameCount());
    }
    void LateUpdate() override {
        if (journal) journal->push_back("late");
    }
    std::vector<std::string>* journal = nullptr;
};
}  // namespace

TEST_F(EngineTest, DelayEndingExactlyOnAFrameBoundaryResumesOnThatFrame) {
    auto* h = CreateObject("H")->AddComponent<Host>();
    h->StartCoroutine(h->WaitTwice(0.5));
    Frames(60);
    // 0.5 s at 60 fps is frame 30; the second wait starts from the ideal end time, so frame 60.
    EXPECT_EQ(h->marks, (std::vector<int64_t>{30, 60}));
}

TEST_F(EngineTest, WaitsCarryLeftoverTimeSoSequencesDoNotDrift) {
    auto* h = CreateObject("H")->AddComponent<Host>();
    h->StartCoroutine(h->WaitTwice(0.25));
    for (int i = 0; i < 10; ++i) Frame(0.1);
    // Ends at 0.3 (>= 0.25) and 0.5 (>= 0.5), not 0.6 as it would if the second wait restarted at 0.3.
    EXPECT_EQ(h->marks, (std::vector<int64_t>{3, 5}));
}

TEST_F(EngineTest, RoutineWhoseOwnerDiesWhileWaitingNeverResumes) {
    GameObject* go = CreateObject("H");
    auto* h = go->AddComponent<Host>();
    std::vector<int64_t>* marks = &h->marks;
    h->StartCoroutine(h->WaitTwice(0.3));
    Frames(6);  // 0.1 s
    Destroy(go);
    Frames(60);
    (void)marks;  // the component's memory is gone; reaching here under ASan without a report is the check
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(EngineTest, DeactivationStopsRoutinesAndStartingOnInactiveIsRefused) {
    GameObject* go = CreateObject("H");
    auto* h = go->AddComponent<Host>();
    h->StartCoroutine(h->Frames(10));
    Frames(2);
    go->SetActive(false);
    Frames(5);
    go->SetActive(true);
    Frames(5);
    EXPECT_EQ(h->marks.size(), 2u);
    go->SetActive(false);
    const int errors = Log::Count(LogLevel::Error);
    EXPECT_FALSE(h->StartCoroutine(h->Frames(1)));
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
}

TEST_F(EngineTest, AwaitedRoutineResumesItsCallerAndPropagatesErrors) {
    auto* h = CreateObject("H")->AddComponent<Host>();
    int steps = 0;
    h->StartCoroutine(h->Outer(&steps));
    EXPECT_EQ(steps, 1) << "the first step runs at once";
    Frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(h->marks, (std::vector<int64_t>{1, 2}));
    bool caught = false;
    h->StartCoroutine(h->CatchChild(&caught));
    Frames(2);
    EXPECT_TRUE(caught);
    // An uncaught error ends the routine with a log line, not a crash.
    const int errors = Log::Count(LogLevel::Error);
    h->StartCoroutine(h->Thrower());
    Frames(2);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
}

TEST_F(EngineTest, StopCoroutineAndConditionsAndEndOfFrame) {
    auto* h = CreateObject("H")->AddComponent<Host>();
    RoutineId id = h->StartCoroutine(h->Frames(5));
    Frame();
    h->StopCoroutine(id);
    Frames(3);
    EXPECT_EQ(h->marks.size(), 1u);
    h->marks.clear();

    bool flag = false;
    h->StartCoroutine(h->Until(&flag));
    Frames(3);
    EXPECT_TRUE(h->marks.empty());
    flag = true;
    Frame();
    EXPECT_EQ(h->marks.size(), 1u);

    auto& j = journal;
    h->journal = &j;
    h->StartCoroutine(h->EndOfFrameThenNext(&j));
    Frame();
    Frame();
    // Routines resume after Update and before LateUpdate; end-of-frame waits after drawing.
    EXPECT_EQ(j, (std::vector<std::string>{"late", "eof", "next", "late"}));
}

TEST_F(EngineTest, RealtimeWaitIgnoresTimeScale) {
    auto* h = CreateObject("H")->AddComponent<Host>();
    Time::SetTimeScale(0);
    h->StartCoroutine(h->Realtime());
    h->StartCoroutine(h->WaitTwice(0.1));
    Frames(12);
    EXPECT_EQ(h->marks, (std::vector<int64_t>{6}));
}

// A stall is capped so the game does not jump, but a sleep the loop chose itself counts in full:
// otherwise a routine waiting a second in an idle window would take several seconds and wake-ups.
TEST(ClockTest, AChosenSleepCountsInFullAStallIsCapped) {
    Clock clock;
    clock.NextDelta();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(clock.NextDelta(), Clock::kMaxDelta);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double slept = clock.NextDelta(1.0);
    EXPECT_GE(slept, 0.3);
    EXPECT_LE(slept, 1.0);
}
