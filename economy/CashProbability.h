#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/Global.h"

namespace economy {

// The bounds, in dollars, of one band's uniform draw.
struct CashProbability {
    float Min = 0.0f;
    float Max = 0.0f;
    constexpr CashProbability() = default;
    constexpr CashProbability(float a, float b) : Min(a), Max(b) {}
    bool operator==(const CashProbability&) const = default;
};

// A uniform float in the closed range [min, max] (either order). The draw's only source of chance,
// so tests can pin it.
class IRandomSource {
  public:
    virtual ~IRandomSource() = default;
    virtual float Range(float min, float max) = 0;
};

// The game's source: a Mersenne twister seeded once from the device.
class DefaultRandomSource final : public IRandomSource {
  public:
    float Range(float min, float max) override;
    static DefaultRandomSource& Instance();
};

// The economy's half of Global: the cash bands, their remote update and the draw of an increment,
// over the stored totals of core::Global.
struct Global : core::Global {
    // Band names in band order; the remote list uses the same order.
    static constexpr std::array<std::string_view, 11> kCashBandNames = {
        "0-5", "5-15", "15-25", "25-35", "35-45", "45-55", "55-65", "65-75", "75-80", "80-95", "95-100"};

    // Filled with the built-in bounds at start-up and at every InitCashProbability.
    static std::map<std::string, CashProbability, std::less<>>& CashProbabilityDict();

    // A new map with the eleven built-in bands; earlier remote values are lost.
    static void InitCashProbability();
    // Applies a parsed remote band list: only an array of exactly eleven elements counts (anything
    // else is ignored); a null element keeps its band; each "min"/"max" is read through its text form
    // as a float. A missing key, a text that is not a number in 0..core::kMaxCashBandDollars or an
    // element that is not an object refuses the whole list: every band keeps its value; false, with
    // the reason logged and in `error`.
    static bool UpdateCashProbability(const nlohmann::json& list, std::string* error = nullptr);

    // Index of the band for a total in cents: 0-5 from 0, …, 80-95 from 80 upwards; -1 when negative.
    static int CashBandIndex(int64_t totalCents);
    // The next increment: a draw in the band of the current total, rounded to two decimals; 0 for a
    // negative total.
    static double GetAddCash();
    static double GetAddCash(IRandomSource& random);
    // The draw for a given total (what GetAddCash does with the stored one).
    static double AddCashFor(int64_t totalCents, IRandomSource& random);
};

}  // namespace economy
