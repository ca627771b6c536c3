/*
 * Shortens a coin balance to a label: small balances are written in full, larger ones are divided
 * by the biggest fitting unit and cut to three digits.
 */
#include "economy/MoneyManager.h"

#include <limits>

namespace economy {

std::string MoneyManager::Label(int32_t balance) {
    // Widened first, because the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t value = balance;
    const int64_t magnitude = value < 0 ? -value : value;
    const std::string sign = value < 0 ? "-" : "";
    // A minus sign takes the room of one digit.
    if (magnitude < (value < 0 ? 10000 : 100000)) return std::to_string(value);
    // Three significant digits, cut rather than rounded: the counter never shows more than there is.
    struct Unit {
        int64_t size;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
    for (const Unit& unit : kUnits) {
        if (magnitude < unit.size) continue;
        const int64_t whole = magnitude / unit.size;
        std::string text = std::to_string(whole);
        if (whole < 100) {
            const int decimals = whole < 10 ? 2 : 1;
            int64_t scale = 1;
            for (int i = 0; i < decimals; ++i) scale *= 10;
            // 1234567 leaves 234567 over, times 100 and divided by 1000000 is 23, so "1.23M".
            const int64_t fraction = magnitude % unit.size * scale / unit.size;
            std::string digits = std::to_string(fraction);
            // Restores lost leading zeros: 1050000 gives fraction 5, padded to "05" for "1.05M".
            digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
            while (!digits.empty() && digits.back() == '0') digits.pop_back();
            if (!digits.empty()) text += "." + digits;
        }
        return sign + text + unit.suffix;
    }
    return std::to_string(value);
}

}  // namespace economy
