#pragma once
#include <cstdint>
#include <string>

namespace core {

// A restore from the game server may set the balances only to what play can reach.
// Coins: far above what levels and the shop give, far below the counter's 32-bit limit.
inline constexpr int64_t kMaxRestoredCoins = 1'000'000;
// Cash: levels pay while the total is at most $95 and an invite reward adds at most $1.
inline constexpr int64_t kMaxRestoredCashDollars = 96;

// Why a restore to `coins` and `cashDollars` is refused (naming the value and its range); empty
// when both may be applied.
std::string RestoreRefusal(int64_t coins, int64_t cashDollars);

// What a restore changes, for the player.
struct RestoreChange {
    int64_t coinsBefore = 0;
    int64_t coinsAfter = 0;
    bool coinsKnown = true;  // false when the balance before is not known
    double cashBefore = 0;
    double cashAfter = 0;
    bool placeChanged = false;
};

// "Progress restored from the server: coins 4321 → 0, cash $ 0.00 → $ 7.00, level position
// changed." Only what changed is named; "nothing changed" otherwise.
std::string RestoreAnnouncement(const RestoreChange& change);

}  // namespace core
