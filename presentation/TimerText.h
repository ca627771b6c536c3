#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace presentation {

// A clock label: counts whole seconds up or down on the Text of its own object.
class TimerText : public engine::Component {
  public:
    bool countUp = true;
    bool runOnStart = false;
    int timeValue = 0;  // seconds
    bool showHour = false;
    bool showMinute = true;
    bool showSecond = true;
    // Told one second after a countdown shows 0; the clock then stops and keeps showing 0.
    engine::Event<> onCountDownComplete;
    bool isRunning = false;

    void Start() override;
    // Deactivation ends the clock routine, so the clock stops (Run starts it again).
    void OnDisable() override;

    // Starts counting; a second call while running does nothing.
    void Run();
    // Stops at once; the last shown value stays. Run starts a fresh second afterwards.
    void Stop();
    // Negative values show as 0.
    void SetTime(int value);
    // No lower limit.
    void AddTime(int value);
    void UpdateText();

  private:
    engine::Routine Clock();
    engine::RoutineId routine_;
};

}  // namespace presentation
