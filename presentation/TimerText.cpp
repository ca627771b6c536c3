#include "presentation/TimerText.h"

#include "engine/core/GameObject.h"
#include "presentation/CExtension.h"

namespace presentation {
using namespace engine;

void TimerText::Start() {
    UpdateText();
    if (runOnStart) Run();
}

void TimerText::OnDisable() {
    Stop();
}

void TimerText::Run() {
    if (isRunning) return;
    isRunning = true;
    routine_ = StartCoroutine(Clock());
    if (!routine_) isRunning = false;  // inactive object: logged by StartCoroutine
}

void TimerText::Stop() {
    isRunning = false;
    // Ending the routine now (not at its next step) keeps a Stop-then-Run from leaving two clocks.
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
}

void TimerText::SetTime(int value) {
    timeValue = value < 0 ? 0 : value;
    UpdateText();
}

void TimerText::AddTime(int value) {
    timeValue += value;
    UpdateText();
}

void TimerText::UpdateText() {
    CExtension::SetText(gameObject(), CExtension::ClockText(timeValue, showHour, showMinute, showSecond));
}

Routine TimerText::Clock() {
    while (isRunning) {
        UpdateText();
        co_await WaitForSeconds(1.0);
        if (countUp) {
            ++timeValue;
        } else if (timeValue > 0) {
            --timeValue;
        } else {
            // A value below zero (AddTime) has passed zero too. Cleared before telling, so a
            // listener may Run again; this routine ends either way.
            isRunning = false;
            routine_ = {};
            onCountDownComplete.Raise();
            co_return;
        }
    }
}

}  // namespace presentation
