#include "economy/CashProbability.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "core/Utils.h"
#include "core/Cash.h"
#include "core/RemoteLimits.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TextUtil.h"
#include "engine/services/Printable.h"

namespace economy {
namespace {
using Dict = std::map<std::string, CashProbability, std::less<>>;

// In the order of kCashBandNames, which BuiltInDict pairs with it by index. The bounds shrink as
// the total rises: the first band draws 0.30 to 0.80 dollars, the tenth exactly 0.01.
constexpr std::array<CashProbability, 11> kBuiltIn = {{{0.3f, 0.8f},
                                                       {0.2f, 0.7f},
                                                       {0.1f, 0.6f},
                                                       {0.05f, 0.5f},
                                                       {0.01f, 0.4f},
                                                       {0.01f, 0.3f},
                                                       {0.01f, 0.2f},
                                                       {0.01f, 0.1f},
                                                       {0.01f, 0.03f},
                                                       {0.01f, 0.01f},
                                                       {0.0f, 0.0f}}};
// Lower edge, in cents, of the bands a total selects (the last band is never selected).
constexpr std::array<int64_t, 10> kBandFloorCents = {0, 500, 1500, 2500, 3500, 4500, 5500, 6500, 7500, 8000};

Dict BuiltInDict() {
    Dict dict;
    for (size_t i = 0; i < kBuiltIn.size(); ++i) dict.emplace(Global::kCashBandNames[i], kBuiltIn[i]);
    return dict;
}

// Built on first use, so it is ready even for callers that run during static initialization.
Dict& Bands() {
    static Dict dict = BuiltInDict();
    return dict;
}

// The constant exists for its initializer, which registers the reset callback before any code here
// asks for it.
const bool kBandsReset = engine::ProcessState::Register([] { Global::InitCashProbability(); });

// The text form of a value as the reader sees it: a text's own characters, anything else its JSON.
std::string TextOf(const nlohmann::json& value) {
    // This lets the number 0.5 and the text "0.5" read alike, while true becomes "true" and fails
    // as a number.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Writes `out` only on success and `why` only on failure. Min and max are not compared with each
// other, because Range takes its ends in either order.
bool ParseBound(const nlohmann::json& element, const char* key, float* out, std::string* why) {
    const auto it = element.find(key);
    if (it == element.end() || it->is_null()) {
        *why = std::string("has no \"") + key + "\"";
        return false;
    }
    const std::string text = TextOf(*it);
    std::string_view view = engine::text::Trim(text);
    // from_chars does not accept a leading plus sign, so "+0.5" needs it removed.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    float value = 0;
    // Reads without regard to the locale. The check on `end` demands that the whole text was used,
    // so "0.5x" is refused.
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // A negative bound would take cash away; not-a-number and infinity are not amounts.
    if (view.empty() || ec != std::errc{} || end != view.data() + view.size() || !std::isfinite(value) ||
        value < 0.0f) {
        *why = std::string("\"") + key + "\" is '" + engine::Printable(text, 40) + "', not an amount";
        return false;
    }
    // The limit itself is still allowed.
    if (value > core::kMaxCashBandDollars) {
        *why = engine::Cat("\"", key, "\" is ", engine::Printable(text, 40), ", above the band limit of $",
                           core::kMaxCashBandDollars);
        return false;
    }
    *out = value;
    return true;
}
}  // namespace

float DefaultRandomSource::Range(float min, float max) {
    std::mt19937& engine = core::utils_detail::Rng();
    if (max < min) std::swap(min, max);
    // Both ends included: u spans [0, 1] with 1 reachable.
    const double u = static_cast<double>(engine()) / static_cast<double>(std::mt19937::max());
    const float value = static_cast<float>(min + (static_cast<double>(max) - min) * u);
    return std::clamp(value, min, max);
}

DefaultRandomSource& DefaultRandomSource::Instance() {
    static DefaultRandomSource source;
    return source;
}

std::map<std::string, CashProbability, std::less<>>& Global::CashProbabilityDict() { return Bands(); }

// Replaces the contents of the same map: a reference to the map stays good, references to its
// entries do not.
void Global::InitCashProbability() { Bands() = BuiltInDict(); }

bool Global::UpdateCashProbability(const nlohmann::json& list, std::string* error) {
    // A list of the wrong shape counts as ignored, not refused: the result is true and `error` is
    // left untouched.
    if (!list.is_array() || list.size() != kCashBandNames.size()) {
        engine::Log::Info(engine::Cat("Global: the cash band list is not an array of ", kCashBandNames.size(),
                                      " entries; the bands stay as they are"));
        return true;
    }
    // Read whole before anything changes: one bad band refuses the list, every band keeps its value.
    Dict updated = Bands();
    for (size_t i = 0; i < kCashBandNames.size(); ++i) {
        const nlohmann::json& element = list[i];
        // The band keeps its current value, which may come from an earlier remote list rather than
        // the built-in table.
        if (element.is_null()) continue;
        std::string why;
        float min = 0, max = 0;
        if (!element.is_object()) {
            why = std::string("is a ") + element.type_name() + ", not an object";
        } else if (ParseBound(element, "min", &min, &why) && ParseBound(element, "max", &max, &why)) {
            // Goes into the copy only; a later bad element returns before the copy replaces the
            // live map.
            updated[std::string(kCashBandNames[i])] = CashProbability(min, max);
            continue;
        }
        const std::string message = engine::Cat("Global: cash band ", i, " (", kCashBandNames[i], ") ", why,
                                                "; the band list is refused, every band keeps its value");
        engine::Log::Error(message);
        if (error) *error = message;
        return false;
    }
    Bands() = std::move(updated);
    return true;
}

int Global::CashBandIndex(int64_t totalCents) {
    if (totalCents < 0) return -1;
    int index = 0;
    // The floors rise, so the last one reached wins: 1499 cents passes 0 and 500 and gives 1,
    // while 1500 gives 2.
    for (size_t i = 0; i < kBandFloorCents.size(); ++i)
        if (totalCents >= kBandFloorCents[i]) index = static_cast<int>(i);
    return index;
}

double Global::AddCashFor(int64_t totalCents, IRandomSource& random) {
    const int index = CashBandIndex(totalCents);
    CashProbability band;  // a negative total draws from 0 to 0
    if (index >= 0) {
        const Dict& bands = Bands();
        const auto it = bands.find(kCashBandNames[static_cast<size_t>(index)]);
        // The map is open to callers, so a name may be missing; the band then stays at 0 to 0, as
        // for a negative total.
        if (it != bands.end()) band = it->second;
    }
    return core::cash::RoundCash(static_cast<double>(random.Range(band.Min, band.Max)));
}

double Global::GetAddCash(IRandomSource& random) { return AddCashFor(GetTotalCents(), random); }

double Global::GetAddCash() { return GetAddCash(DefaultRandomSource::Instance()); }

}  // namespace economy
