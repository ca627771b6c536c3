#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace ui {

// Shows the coin balance on the Text of its own object. From its first frame it follows every
// balance change, counting up or down to the new balance over a short time instead of jumping.
class MoneyHelper : public engine::Component {
  public:
    static constexpr float kCountSeconds = 0.35f;

    void Start() override;
    // Counts towards the stored balance (at once before the first frame).
    void UpdateBalance();
    void OnBalanceChanged();
    // The number on screen now.
    int32_t ShownValue() const { return shown_; }

  private:
    void SetShown(int32_t value);
    int32_t shown_ = 0;
    bool started_ = false;
};

}  // namespace ui
