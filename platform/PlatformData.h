#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Json.h"

namespace platform {

// The remote platform configuration. A key missing from the file leaves its member at the default.
struct PlatformData {
    bool Cash = true;
    bool Enable = true;
    int VersionCode = 0;
    int RateLimitLevel = 5;
    int CashLimitLevel = 50;
    int CashDoubleLevel = 0;
    std::string ShareLink;  // the store details page of this package unless the file says otherwise
    std::string CashProbability;  // JSON text of the cash bands

    // Reads the configuration text: nothing (reason in `error`) when it is not a JSON object of
    // these members with the right types.
    static std::optional<PlatformData> Read(std::string_view text, std::string* error = nullptr,
                                            std::string defaultShareLink = {});
};

}  // namespace platform
