/*
 * Checks the clock text, from formatting a number of seconds to counting up or down once per
 * second. Setting a time writes the label at once, while a running clock changes its value in a
 * routine that needs frames to advance. The tests therefore step whole seconds of 60 frames and
 * compare the label, the value and the running flag.
 */
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "presentation/CExtension.h"
#include "presentation/TimerText.h"

using namespace engine;
using presentation::CExtension;
using presentation::TimerText;

namespace {
struct Clock {
    Text* label;
    TimerText* timer;
};
Clock MakeClock() {
    GameObject* go = CreateObject("Clock");
    return {go->AddComponent<Text>(), go->AddComponent<TimerText>()};
}
constexpr int kSecond = 60;  // frames
}  // namespace

TEST_F(EngineTest, ClockTextShowsTheChosenComponents) {
    struct Case {
        int seconds;
        bool hour, minute, second;
        const char* shown;
    };
    // 3725 seconds are 1 h 2 min 5 s, and 90000 seconds are 25 h, which wrap to 01.
    const Case cases[] = {
        {3725, false, true, true, "02:05"},  // the hour is dropped
        {3725, true, true, true, "01:02:05"},
        {3725, true, true, false, "01:02"},
        {90000, true, true, true, "01:00:00"},  // day-clock hours wrap at 24
    };
    for (const Case& c : cases) {
        auto [label, timer] = MakeClock();
        timer->showHour = c.hour;
        timer->showMinute = c.minute;
        timer->showSecond = c.second;
        timer->SetTime(c.seconds);
        EXPECT_EQ(label->text, c.shown) << c.seconds;
    }
    auto [label, timer] = MakeClock();
    // A negative time is clamped in the stored value as well as in the text.
    timer->SetTime(-5);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_EQ(timer->timeValue, 0);

    CExtension::SetTimeText(label, "Next in ", 3725);
    EXPECT_EQ(label->text, "Next in 02:05");
    CExtension::SetText(CreateObject("NoLabel"), "ignored");  // no Text: nothing happens
}

TEST_F(EngineTest, CountdownShowsEachSecondThenTellsListenersOneSecondAfterZero) {
    auto [label, timer] = MakeClock();
    timer->countUp = false;
    timer->runOnStart = true;
    timer->timeValue = 3;
    int told = 0;
    timer->onCountDownComplete.Add([&] { ++told; });
    Frame();
    // Zero is shown for a full second too, so counting down from 3 takes four seconds and the
    // listeners are told at the end of the fourth.
    for (const char* shown : {"00:03", "00:02", "00:01", "00:00"}) {
        EXPECT_EQ(label->text, shown);
        EXPECT_EQ(told, 0);
        Frames(kSecond);
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(timer->isRunning);
    EXPECT_EQ(label->text, "00:00");
    Frames(3 * kSecond);
    EXPECT_EQ(told, 1);
}

TEST_F(EngineTest, ClockRunsOneRoutineWhateverTheCallsToRunAndStop) {
    auto [label, timer] = MakeClock();
    timer->Run();
    timer->Run();  // already running: no second routine
    // Two routines would have counted to 6.
    Frames(3 * kSecond);
    EXPECT_EQ(timer->timeValue, 3);

    // Stop keeps the value; an immediate Run must not leave the old routine counting too.
    timer->Stop();
    // A leftover routine would add 2 more over the next two seconds and give 7 in place of 5.
    timer->Run();
    Frames(2 * kSecond);
    EXPECT_EQ(timer->timeValue, 5);

    // Deactivation ends the routine; Run works again afterwards.
    timer->gameObject()->SetActive(false);
    // The flag must drop with the routine, or the next call to run would be taken for a repeat and
    // ignored.
    EXPECT_FALSE(timer->isRunning);
    timer->gameObject()->SetActive(true);
    timer->Run();
    Frames(kSecond);
    EXPECT_EQ(timer->timeValue, 6);
    EXPECT_EQ(label->text, "00:06");
}
