#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace core {
class PlayState;
}

namespace ui {

// Shows the coin balance on the Text of its own object. From its first frame it follows every
// balance change, counting up or down to the new balance over a short time instead of jumping.
// Coins already credited but still flying towards it are held back and shown as they land.
class MoneyHelper : public engine::Component {
  public:
    static constexpr float kCountSeconds = 0.35f;

    core::PlayState* play = nullptr;  // the balance it shows; set by the header's builder

    void Start() override;
    // Counts towards the stored balance less what is in flight (at once before the first frame).
    void UpdateBalance();
    void OnBalanceChanged();
    // The number on screen now.
    int32_t ShownValue() const { return shown_; }
    // `coins` of the balance are in flight: not shown until Land gives them back.
    void Hold(int32_t coins);
    void Land(int32_t coins);

  private:
    void SetShown(int32_t value);
    int32_t shown_ = 0;
    int32_t inFlight_ = 0;
    bool started_ = false;
};

}  // namespace ui
