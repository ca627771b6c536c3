#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace economy {

// The player's one coin balance, a stored setting flushed on every write. Main thread only.
class MoneyManager {
  public:
    MoneyManager() = delete;

    static constexpr int32_t DEFAULT_CURRENCY = 0;

    // Raised after every credit and every successful debit.
    static inline engine::Event<> onBalanceChanged;
    // Raised after onBalanceChanged on every credit, with the credited amount.
    static inline engine::Event<int32_t> onBallanceIncreased;

    // The stored balance; DEFAULT_CURRENCY when nothing is stored.
    static int32_t GetBalance();
    // Stores and flushes; no event (the server restore replaces the balance silently).
    static void SetBalance(int32_t value);
    // Adds `value`; a sum beyond the 32-bit range is held at the limit (logged) instead of wrapping.
    static void CreditBalance(int32_t value);
    // False, with nothing changed or raised, when the balance is below `value`.
    static bool DebitBalance(int32_t value);

    // The balance as the coin counter shows it, at most six characters for any balance:
    // "99999", "123K", "1.23M", "-99.9K", "-2.14B".
    static std::string Label(int32_t balance);
};

}  // namespace economy
