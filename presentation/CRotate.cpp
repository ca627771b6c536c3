#include "presentation/CRotate.h"

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace presentation {
using namespace engine;

void CRotate::Update() {
    if (speed == 0 || Activity::AmbientResting(Time::unscaledTime())) return;
    transform()->Rotate(speed * Time::deltaTime());
    // It moves every frame without a tween, so it keeps the window awake itself while time runs.
    if (Time::timeScale() > 0) Activity::KeepAwake();
}

void PingPong::Update() {
    if (phase_ < 0) phase_ = Time::unscaledTime();  // starts in step with the clock, as it always has
    else if (!Activity::AmbientResting(Time::unscaledTime())) phase_ += Time::unscaledDeltaTime();
    else return;
    const float s = minSize + Mathf::PingPong(static_cast<float>(phase_) * speed, maxSize - minSize);
    transform()->SetLocalScale(s);
    Activity::KeepAwake();
}

}  // namespace presentation
