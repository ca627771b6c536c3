#pragma once
#include <string>
#include <string_view>

#include "core/DailyPuzzle.h"

namespace core {

// The optional settings file (<data-dir>/settings.json): the addresses the game opens. Every value
// has a built-in default from the build. A missing file is normal; an unreadable file or a bad
// value is logged and the default kept.
//
//   {"privacy_url_pause": "https://...", "privacy_url_settings": "https://...",
//    "daily_reward": {"base": 100, "per_day": 50, "max_days": 7}}
//
// An address must be http or https without spaces or control characters; the empty text means
// "none" (the button opens nothing).
struct GameSettings {
    std::string privacyUrlPause;
    std::string privacyUrlSettings;
    // Coins for a solved daily puzzle by the streak it makes; each value whole, base and per_day
    // 0..10000, max_days 1..365.
    DailyReward dailyReward;

    // Read once per run, on first use.
    static const GameSettings& Get();
    // The built-in defaults overridden by `text`; each problem is logged.
    static GameSettings Parse(std::string_view text, const std::string& sourceName);
    static GameSettings Defaults();
    static bool IsAcceptableUrl(std::string_view url);
};

}  // namespace core
