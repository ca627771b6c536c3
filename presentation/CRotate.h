#pragma once
#include "engine/core/Component.h"

namespace presentation {

// Spins its object about the view axis at `speed` degrees per second of game time. Decoration: it
// comes to rest with the rest of a window the player has left alone, and turns again at the next input.
class CRotate : public engine::Component {
public:
    float speed = 90.0f;
    void Update() override;
};

// Breathes its object's uniform scale between minSize and maxSize, a triangle wave of unscaled time.
// Decoration too: at rest it holds where it was and carries on from there.
class PingPong : public engine::Component {
public:
    float speed = 1.0f;
    float minSize = 0.9f;
    float maxSize = 1.1f;
    void Update() override;

private:
    double phase_ = -1;  // seconds of unscaled time it has breathed; negative until the first frame
};

}  // namespace presentation
