#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace core {
class GameServices;
}

namespace ui {

// One launch of flying coins towards the counter tagged `targetTag`: sprites from `spriteTemplate`
// (each carrying a RubyFly) leave `start` 0.1 s apart on an arc, grow or shrink from `startScale`
// to `endScale` over 0.3 s. The flight is only the picture of a payment: whoever decided the
// reward has credited it already; the counter holds `coins` back and shows each sprite's share as it
// lands (a sprite that goes before landing shows its share at once).
struct CoinFlight {
    static constexpr float kSpeed = 30;           // world units per second along the arc
    static constexpr float kArcDelta = -0.4f;     // sideways offset of the arc's middle point
    static constexpr float kSpacingSeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.3f;

    engine::Vec3 start;  // world position
    int count = 1;
    engine::Vec3 startScale{0.5f, 0.5f, 0.5f};
    float endScale = 0.7f;
    int coins = 0;  // the credited amount the sprites carry, shared out among them
    std::string spriteTemplate;
    std::string targetTag = "Candy";
    engine::Transform* parent = nullptr;  // the fly layer above the scene
    const core::GameServices* services = nullptr;  // plays each landing's clink; silent without
};

// Starts the launch as a routine of `owner` (it stops if the owner goes). False, logged, when the
// target, the template or the owner is missing.
bool FlyCoins(engine::Component* owner, const CoinFlight& flight);

}  // namespace ui
