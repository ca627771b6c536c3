/*
 * Judges whether balances sent by the game server may be applied, and words the notice telling the
 * player what a restore altered. Both functions work on plain values and apply nothing themselves:
 * an empty refusal text means the restore may go ahead, and the notice is built from the values
 * before and after.
 */
#include "core/RestoreBounds.h"

#include <vector>

#include "core/Cash.h"
#include "core/Global.h"
#include "engine/core/Log.h"

namespace core {

std::string RestoreRefusal(int64_t coins, int64_t cashDollars) {
    if (coins < 0 || coins > kMaxRestoredCoins)
        return engine::Cat("coins ", coins, " are outside 0..", kMaxRestoredCoins);
    if (cashDollars < 0 || cashDollars > kMaxRestoredCashDollars)
        return engine::Cat("cash $", cashDollars, " is outside $0..$", kMaxRestoredCashDollars);
    return {};
}

std::string RestoreAnnouncement(const RestoreChange& c) {
    std::vector<std::string> parts;
    if (!c.coinsKnown) {
        parts.push_back(engine::Cat("coins set to ", c.coinsAfter));
    } else if (c.coinsBefore != c.coinsAfter) {
        parts.push_back(engine::Cat("coins ", c.coinsBefore, " -> ", c.coinsAfter));
    }
    // Compared in cents, so a floating-point difference that disappears in the conversion is not
    // announced as a change.
    if (cash::ToCents(c.cashBefore) != cash::ToCents(c.cashAfter)) {
        parts.push_back(
            engine::Cat("cash ", Global::GetCashStr(c.cashBefore), " -> ", Global::GetCashStr(c.cashAfter)));
    }
    if (c.placeChanged) parts.push_back("level position changed");
    if (parts.empty()) return "Progress restored from the server: nothing changed.";
    std::string text = "Progress restored from the server: ";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
    return text + ".";
}

}  // namespace core
