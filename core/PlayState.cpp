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

void PlayState::CreditCoins(int32_t amount, const LedgerNote& why, const std::function<void()>& alongside) {
    const int32_t before = Coins();
    const int32_t after = Saturate(int64_t{before} + amount, "credit");
    Prefs::SetInt(Const::CURRENCY, after);
    ledger_.Record(Currency::Coins, before, after, why);
    if (alongside) alongside();
    Prefs::Save();
    onCoinsChanged.Raise();
    onCoinsIncreased.Raise(amount);
}

bool PlayState::DebitCoins(int32_t amount, const LedgerNote& why) {
    const int32_t balance = Coins();
    if (balance < amount) return false;
    const int32_t after = Saturate(int64_t{balance} - amount, "debit");
    Prefs::SetInt(Const::CURRENCY, after);
    ledger_.Record(Currency::Coins, balance, after, why);
    Prefs::Save();
    onCoinsChanged.Raise();
    return true;
}

void PlayState::SetCoins(int32_t value, const LedgerNote& why) {
    const int32_t before = Coins();
    Prefs::SetInt(Const::CURRENCY, value);
    ledger_.Record(Currency::Coins, before, value, why);
    Prefs::Save();
    onCoinsChanged.Raise();
}

double PlayState::Cash() const { return Prefs::GetDouble(PrefKeys::kGameCash); }

void PlayState::SetCash(double value, const LedgerNote& why, const std::function<void()>& alongside) {
    const int64_t before = LedgerUnits(Currency::Cash, Cash());
    Prefs::SetDouble(PrefKeys::kGameCash, value);
    ledger_.Record(Currency::Cash, before, LedgerUnits(Currency::Cash, value), why);
    if (alongside) alongside();
    Prefs::Save();
    onCashChanged.Raise();
}

double PlayState::Tokens() const { return Prefs::GetDouble(PrefKeys::kGameTokens); }

void PlayState::SetTokens(double value, const LedgerNote& why) {
    const int64_t before = LedgerUnits(Currency::Tokens, Tokens());
    Prefs::SetDouble(PrefKeys::kGameTokens, value);
    ledger_.Record(Currency::Tokens, before, LedgerUnits(Currency::Tokens, value), why);
    Prefs::Save();
    onCashChanged.Raise();
}

void PlayState::Restore(LevelPosition played, int32_t coins, double cash) {
    played_ = played;
    const int32_t coinsBefore = Coins();
    const int64_t cashBefore = LedgerUnits(Currency::Cash, Cash());
    Prefs::SetInt(Const::CURRENCY, coins);
    Prefs::SetDouble(PrefKeys::kGameCash, cash);
    ledger_.Record(Currency::Coins, coinsBefore, coins, {LedgerReason::Restore});
    ledger_.Record(Currency::Cash, cashBefore, LedgerUnits(Currency::Cash, cash), {LedgerReason::Restore});
    Prefs::Save();
    onCoinsChanged.Raise();
    onCashChanged.Raise();
}

std::array<int64_t, 3> PlayState::LedgerBalances() const {
    return {Coins(), LedgerUnits(Currency::Cash, Cash()), LedgerUnits(Currency::Tokens, Tokens())};
}

void PlayState::CheckLedger() {
    if (ledger_.Check(LedgerBalances())) Prefs::Save();
}

bool PlayState::CashRewardTaken() const { return Prefs::GetIsGetCashReward(played_) != 0; }

}  // namespace core
