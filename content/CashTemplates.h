#pragma once
#include "core/GameServices.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

inline constexpr const char* kCashRewardDialogTemplate = "CashRewardDialog";
inline constexpr const char* kExchangeDialogTemplate = "ExchangeDialog";
inline constexpr const char* kCashFlyTemplate = "cashFly";

// The cash counter (tag "CashTag" on its icon) centred at (x, y) on `canvas`, `w` wide: the total,
// shown and pressable for cash players only; a press opens the withdrawal dialog.
engine::GameObject* BuildCashCounter(engine::Transform* canvas, core::GameServices& services, float x, float y,
                                     float w);
engine::GameObject* BuildCashFly(engine::Transform* parent);
engine::GameObject* BuildCashRewardDialog(engine::Transform* parent, core::GameServices& services);
engine::GameObject* BuildExchangeDialog(engine::Transform* parent, core::GameServices& services);

}  // namespace content
