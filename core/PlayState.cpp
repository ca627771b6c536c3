#include "core/PlayState.h"

#include "core/DailyPuzzle.h"

#include <limits>

#include "core/Const.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"

namespace core {
namespace {
// Coins are 32-bit: a wrapped sum would turn a rich player's wallet negative.
int32_t Saturate(int64_t value, const char* what) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (value > hi || value < lo) {
        engine::Log::Warning(engine::Cat("Coins: ", what, " gives ", value, " coins; held at ", value > hi ? hi : lo));
        return static_cast<int32_t>(value > hi ? hi : lo);
    }
    return static_cast<int32_t>(value);
}
}  // namespace

LevelPosition PlayState::BoardPosition() const {
    if (!dailyDate) return played_;
    return {kDailyWorld, 0, static_cast<int>(DayNumber(*dailyDate))};
}

bool PlayState::IsFurthest() const { return !dailyDate && Prefs::IsLastLevel(played_); }

int32_t PlayState::Coins() const { return Prefs::GetInt(Const::CURRENCY, kDefaultCoins); }

void PlayState::CreditCoins(int32_t amount, const std::function<void()>& alongside) {
    Prefs::SetInt(Const::CURRENCY, Saturate(int64_t{Coins()} + amount, "credit"));
    if (alongside) alongside();
    Prefs::Save();
    onCoinsChanged.Raise();
    onCoinsIncreased.Raise(amount);
}

bool PlayState::DebitCoins(int32_t amount) {
    const int32_t balance = Coins();
    if (balance < amount) return false;
    Prefs::SetInt(Const::CURRENCY, Saturate(int64_t{balance} - amount, "debit"));
    Prefs::Save();
    onCoinsChanged.Raise();
    return true;
}

void PlayState::SetCoins(int32_t value) {
    Prefs::SetInt(Const::CURRENCY, value);
    Prefs::Save();
    onCoinsChanged.Raise();
}

double PlayState::Cash() const { return Prefs::GetDouble(PrefKeys::kGameCash); }

void PlayState::SetCash(double value, const std::function<void()>& alongside) {
    Prefs::SetDouble(PrefKeys::kGameCash, value);
    if (alongside) alongside();
    Prefs::Save();
    onCashChanged.Raise();
}

double PlayState::Tokens() const { return Prefs::GetDouble(PrefKeys::kGameTokens); }

void PlayState::SetTokens(double value) {
    Prefs::SetDouble(PrefKeys::kGameTokens, value);
    Prefs::Save();
    onCashChanged.Raise();
}

void PlayState::Restore(LevelPosition played, int32_t coins, double cash) {
    played_ = played;
    Prefs::SetInt(Const::CURRENCY, coins);
    Prefs::SetDouble(PrefKeys::kGameCash, cash);
    Prefs::Save();
    onCoinsChanged.Raise();
    onCashChanged.Raise();
}

bool PlayState::CashRewardTaken() const { return Prefs::GetIsGetCashReward(played_) != 0; }

}  // namespace core
