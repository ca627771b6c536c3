#pragma once
#include <cstdint>
#include <string>

namespace core {

class Catalogue;

// Game-wide figures and the stored flags and balances read from everywhere.
class Global {
  public:
    // Coins for winning a level, paid once per level.
    static constexpr int32_t FirstCoinReward = 5;
    static constexpr int32_t CoinReward = 5;

    // The displayed number of the furthest unlocked level (0 when it has no level).
    static int GetCurrentLevel(const Catalogue& catalogue);

    // Read from the stored cash and tokens (written only through the play state).
    // The offer wall's last reported balance; not part of the cash total.
    static double GetCoinOfferWallBalance();
    static void SetCoinOfferWallBalance(double value);
    // Cash + tokens / 1,000,000 in whole cents: the one figure every cash rule and display uses.
    static int64_t GetTotalCents();
    // The same total in dollars, rounded to two decimals.
    static double GetTotalCash();
    // Levels still pay cash: the total is at most $95.00.
    static bool IsGetCash();
    // "$ " + `cash` with exactly two decimals ("$ 0.50", "$ 100.00").
    static std::string GetCashStr(double cash);

    // The rating flags: they only ever go from 0 to 1.
    static bool GetIsPraise();
    static void SetIsPraise(int value);
    static bool GetIsGetPraiseReward();
    static void SetIsGetPraiseReward(int value);

};

}  // namespace core
