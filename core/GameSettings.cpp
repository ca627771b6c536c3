#include "core/GameSettings.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/DataDir.h"
#include "engine/services/Json.h"

namespace core {
using engine::Cat;
using engine::Log;

namespace {
constexpr const char* kFileName = "settings.json";
constexpr size_t kMaxUrl = 2000;

// Held in a function-local static, so it is constructed on first use whatever the order of static
// initialisation.
std::optional<GameSettings>& Cached() {
    static std::optional<GameSettings> settings;
    return settings;
}
// The next Get reads the file again; a reference Get returned earlier must not be used after this.
void ResetSettings() { Cached().reset(); }
const bool kSettingsReset = engine::ProcessState::Register(&ResetSettings);

void ReadUrl(const nlohmann::json& tree, const char* key, std::string* out, const std::string& source) {
    auto it = tree.find(key);
    if (it == tree.end() || it->is_null()) return;
    if (!it->is_string()) {
        Log::Warning(Cat(source, ": \"", key, "\" must be a text; the built-in address is kept"));
        return;
    }
    const std::string value = it->get<std::string>();
    if (!GameSettings::IsAcceptableUrl(value)) {
        Log::Warning(Cat(source, ": \"", key, "\" is not an http(s) address; the built-in address is kept"));
        return;
    }
    *out = value;
}
// One whole number of the daily reward within [lo, hi]; anything else keeps the default.
void ReadRewardValue(const nlohmann::json& tree, const char* key, int lo, int hi, int32_t* out,
                     const std::string& source) {
    auto it = tree.find(key);
    if (it == tree.end() || it->is_null()) return;
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        Log::Warning(Cat(source, ": \"daily_reward\".\"", key, "\" must be a whole number from ", lo, " to ", hi,
                         "; the built-in ", *out, " is kept"));
        return;
    }
    *out = static_cast<int32_t>(it->get<int64_t>());
}

void ReadDailyReward(const nlohmann::json& tree, DailyReward* out, const std::string& source) {
    auto it = tree.find("daily_reward");
    if (it == tree.end() || it->is_null()) return;
    if (!it->is_object()) {
        Log::Warning(Cat(source, ": \"daily_reward\" must be an object; the built-in reward is kept"));
        return;
    }
    ReadRewardValue(*it, "base", 0, 10000, &out->base, source);
    ReadRewardValue(*it, "per_day", 0, 10000, &out->perDay, source);
    ReadRewardValue(*it, "max_days", 1, 365, &out->maxDays, source);
}
}  // namespace

GameSettings GameSettings::Defaults() {
    GameSettings s;
    s.privacyUrlPause = ZC_PRIVACY_URL_PAUSE;
    s.privacyUrlSettings = ZC_PRIVACY_URL_SETTINGS;
    return s;
}

bool GameSettings::IsAcceptableUrl(std::string_view url) {
    if (url.empty()) return true;
    if (url.size() > kMaxUrl) return false;
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    // Taken as unsigned char because plain char may be signed: the bytes of a non-ASCII character
    // would then be negative, compare below the space and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

GameSettings GameSettings::Parse(std::string_view text, const std::string& sourceName) {
    GameSettings s = Defaults();
    std::string error;
    const auto tree = engine::Json::Parse(text, &error);
    if (!tree) {
        Log::Warning(Cat(sourceName, " is not JSON (", error, "); the built-in settings are used"));
        return s;
    }
    if (!tree->is_object()) {
        Log::Warning(Cat(sourceName, " is not a JSON object; the built-in settings are used"));
        return s;
    }
    ReadUrl(*tree, "privacy_url_pause", &s.privacyUrlPause, sourceName);
    ReadUrl(*tree, "privacy_url_settings", &s.privacyUrlSettings, sourceName);
    ReadDailyReward(*tree, &s.dailyReward, sourceName);
    return s;
}

const GameSettings& GameSettings::Get() {
    auto& cached = Cached();
    if (cached) return *cached;
    const auto path = engine::DataDir::File(kFileName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        cached = Defaults();
        return *cached;
    }
    std::ostringstream text;
    text << in.rdbuf();
    cached = Parse(text.str(), path.string());
    return *cached;
}

}  // namespace core
