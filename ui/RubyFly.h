#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ui {

// The flying coin sprite. When its flight ends it shrinks away, plays the coin sound and pays
// according to Global::FlyCoinType, read once as it lands: type 0 pays 25 coins, type 1 pays 5,
// each in five credits 0.05 s apart, so the counter climbs visibly; other types pay nothing. A
// sprite destroyed before it lands pays nothing.
class RubyFly : public engine::Component {
  public:
    static constexpr const char* kTargetTag = "Candy";
    // The counter that bumps as the sprite lands.
    std::string targetTag = kTargetTag;

    // The completion of the flight tween.
    void OnMoveComplete();
    engine::Routine AddCoins();
};

}  // namespace ui
