#include "economy/MoneyManager.h"

#include <limits>

#include "core/Const.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace economy {
namespace {
// Static lists outlive the scenes whose counters listen; a fresh start drops every listener.
void ResetListeners() {
    MoneyManager::onBalanceChanged.Clear();
    MoneyManager::onBallanceIncreased.Clear();
}
const bool kListenersReset = engine::ProcessState::Register(&ResetListeners);
}  // namespace


namespace {
// Coins are 32-bit: a wrapped sum would turn a rich player's wallet negative.
int32_t Saturate(int64_t value, const char* what) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (value > hi || value < lo) {
        engine::Log::Warning(
            engine::Cat("MoneyManager: ", what, " gives ", value, " coins; held at ", value > hi ? hi : lo));
        return static_cast<int32_t>(value > hi ? hi : lo);
    }
    return static_cast<int32_t>(value);
}
}  // namespace

int32_t MoneyManager::GetBalance() {
    return core::Prefs::GetInt(core::Const::CURRENCY, DEFAULT_CURRENCY);
}

void MoneyManager::SetBalance(int32_t value) {
    core::Prefs::SetInt(core::Const::CURRENCY, value);
    core::Prefs::Save();
}

void MoneyManager::CreditBalance(int32_t value) {
    SetBalance(Saturate(int64_t{GetBalance()} + value, "credit"));
    onBalanceChanged.Raise();
    onBallanceIncreased.Raise(value);
}

bool MoneyManager::DebitBalance(int32_t value) {
    const int32_t balance = GetBalance();
    if (balance < value) return false;
    SetBalance(Saturate(int64_t{balance} - value, "debit"));
    onBalanceChanged.Raise();
    return true;
}

}  // namespace economy
