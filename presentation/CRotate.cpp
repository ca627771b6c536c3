#include "presentation/CRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace presentation {
using namespace engine;

void CRotate::Update() { transform()->Rotate(speed * Time::deltaTime()); }

void PingPong::Update() {
    const float s = minSize + Mathf::PingPong(static_cast<float>(Time::unscaledTime()) * speed, maxSize - minSize);
    transform()->SetLocalScale(s);
}

}  // namespace presentation
