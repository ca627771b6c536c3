#pragma once
#include <cstdint>
#include <string>

// Money arithmetic of the cash balance. Cash is stored as a double of dollars; every threshold and
// every display works on whole cents derived from it in one exact way, so that a balance shown as
// "$ 95.00" is also the $95 that the rules compare.
namespace core::cash {

// One dollar in tokens.
inline constexpr double kTokensPerDollar = 1000000.0;

// `dollars` rounded to whole cents, halves away from zero, decided on the double's exact binary
// value (no error from scaling by 100). Not finite, or beyond ±2^53 cents: logged, 0.
int64_t ToCents(double dollars);
// The double nearest to cents / 100: what reading back the two-decimal text gives.
double FromCents(int64_t cents);
// `dollars` rounded to two decimals and read back (FromCents(ToCents(dollars))).
double RoundCash(double dollars);
// "12.30", "-0.05": fixed point, exactly two decimals, '.' separator.
std::string CentsText(int64_t cents);
// The whole number of tokens in `dollars`, truncated towards zero (0 for a value that is not finite).
int64_t TokensOf(double dollars);

}  // namespace core::cash
