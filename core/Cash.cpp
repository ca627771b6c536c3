#include "core/Cash.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace core::cash {
namespace {
// 2^51 cents: far beyond any balance, and below it a double still holds every half cent.
constexpr double kMaxCents = 2251799813685248.0;
}

int64_t ToCents(double dollars) {
    if (!std::isfinite(dollars) || std::fabs(dollars) * 100.0 >= kMaxCents) {
        engine::Log::Warning(engine::Cat("cash: ", dollars, " dollars is not a usable amount; reading 0"));
        return 0;
    }
    // p + err is exactly dollars * 100, and the fraction of p is exact.
    const double p = dollars * 100.0;
    const double err = std::fma(dollars, 100.0, -p);
    const double whole = std::floor(p);
    const double frac = p - whole;
    const auto cents = static_cast<int64_t>(whole);
    // p rounded up onto a whole number: the true value lies a hair below it, still nearest to it.
    if (frac == 0.0) return cents;
    // Below a quarter the true fraction cannot reach one half.
    if (frac < 0.25) return cents;
    // From a quarter on, frac - 0.5 is exact, so the sign of the sum is the true side of the half.
    const double side = (frac - 0.5) + err;
    if (side > 0) return cents + 1;
    if (side < 0) return cents;
    return dollars > 0 ? cents + 1 : cents;  // an exact half goes away from zero
}

double FromCents(int64_t cents) { return static_cast<double>(cents) / 100.0; }

double RoundCash(double dollars) { return FromCents(ToCents(dollars)); }

std::string CentsText(int64_t cents) {
    const bool negative = cents < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 100);
    out += '.';
    const auto rest = static_cast<unsigned>(magnitude % 100);
    out += static_cast<char>('0' + rest / 10);
    out += static_cast<char>('0' + rest % 10);
    return out;
}

int64_t TokensOf(double dollars) {
    const double tokens = dollars * kTokensPerDollar;
    if (!std::isfinite(tokens) || std::fabs(tokens) >= 9.2e18) return 0;
    return static_cast<int64_t>(tokens);
}

}  // namespace core::cash
