#pragma once
#include "engine/core/Component.h"

namespace presentation {

// Spins its object about the view axis at `speed` degrees per second of game time.
class CRotate : public engine::Component {
public:
    float speed = 90.0f;
    void Update() override;
};

// Breathes its object's uniform scale between minSize and maxSize, a triangle wave of unscaled time.
class PingPong : public engine::Component {
public:
    float speed = 1.0f;
    float minSize = 0.9f;
    float maxSize = 1.1f;
    void Update() override;
};

}  // namespace presentation
