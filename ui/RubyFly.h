#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace core {
class GameServices;
}

namespace ui {

class MoneyHelper;

// The flying coin sprite: the picture of coins already credited. When its flight ends it shrinks
// away, plays the coin sound and lets the counter show its share, in five steps 0.05 s apart so the
// counter climbs visibly. A sprite destroyed before it lands shows its share at once.
class RubyFly : public engine::Component {
  public:
    static constexpr const char* kTargetTag = "Candy";
    // The counter that bumps as the sprite lands.
    std::string targetTag = kTargetTag;

    // The counter that holds this sprite's `coins` back until it lands.
    void Carry(engine::Ref<MoneyHelper> counter, int coins, const core::GameServices* services = nullptr);
    // The completion of the flight tween.
    void OnMoveComplete();
    void OnDestroy() override;

  private:
    engine::Routine ShowCoins();
    engine::Ref<MoneyHelper> counter_;
    const core::GameServices* services_ = nullptr;
    int coins_ = 0;  // not yet shown on the counter
};

}  // namespace ui
