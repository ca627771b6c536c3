/*
 * Turns downloaded text into a PlatformData, or into nothing plus a reason. The checks build on
 * each other: JSON within limits, an object at the top, members of the right types, then values in
 * range. Data is returned only after the last check, so a caller gets no half-read configuration.
 */
#include "platform/PlatformData.h"

#include "core/RemoteLimits.h"

namespace platform {

ZC_JSON_FIELDS(PlatformData, Cash, Enable, VersionCode, RateLimitLevel, CashLimitLevel, CashDoubleLevel, ShareLink,
               CashProbability)

std::optional<PlatformData> PlatformData::Read(std::string_view text, std::string* error,
                                               std::string defaultShareLink) {
    // A configuration is a few hundred bytes; anything near these limits is not one.
    engine::JsonLimits limits;
    limits.maxBytes = 256u << 10;
    limits.maxDepth = 8;
    std::string why;
    auto tree = engine::Json::Parse(text, &why, limits);
    if (!tree) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!tree->is_object()) {
        if (error) *error = std::string("expected a JSON object, got ") + tree->type_name();
        return std::nullopt;
    }
    PlatformData data;
    // Set before FromTree, so a ShareLink in the file overwrites the default and a missing key
    // leaves it standing.
    data.ShareLink = std::move(defaultShareLink);
    if (!engine::Json::FromTree(*tree, data, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    // A level switch out of range would hide or force the cash features for every level.
    const struct {
        const char* name;
        int value;
    } switches[] = {{"RateLimitLevel", data.RateLimitLevel},
                    {"CashLimitLevel", data.CashLimitLevel},
                    {"CashDoubleLevel", data.CashDoubleLevel}};
    // An empty refusal means the value is accepted. The first refused switch ends the reading, so
    // error names that one only.
    for (const auto& level : switches) {
        if (std::string refusal = core::LevelSwitchRefusal(level.name, level.value); !refusal.empty()) {
            if (error) *error = std::move(refusal);
            return std::nullopt;
        }
    }
    if (data.VersionCode < 0) {
        if (error) *error = engine::Cat("'VersionCode' is ", data.VersionCode, ", below 0");
        return std::nullopt;
    }
    return data;
}

}  // namespace platform
