#include "net/ConfigManager.h"

#include "core/Prefs.h"
#include "engine/core/Log.h"

namespace net {

const GameConfig& ConfigManager::Config(const GameConfig* config) {
    static const GameConfig kDefaults;
    return config ? *config : kDefaults;
}

void ConfigManager::Awake() { GetConfig(); }

void ConfigManager::GetConfig() {
    if (!core::Prefs::HasKey(KeyPref())) return;
    const std::string text = core::Prefs::GetString(KeyPref());
    std::string error;
    const auto tree = engine::Json::Parse(text, &error);
    if (!tree) {
        engine::Log::Warning(engine::Cat("ConfigManager: stored '", KeyPref(), "' is not JSON (", error,
                                         "); keeping the current configuration"));
        return;
    }
    if (tree->is_null()) {
        config = GameConfig{};
        return;
    }
    // Read into a separate record, so a failure halfway cannot leave config partly overwritten.
    GameConfig parsed;
    if (!engine::Json::FromTree(*tree, parsed, &error)) {
        engine::Log::Warning(engine::Cat("ConfigManager: stored '", KeyPref(), "' is not a configuration (",
                                         error, "); keeping the current configuration"));
        return;
    }
    config = std::move(parsed);
}

void ConfigManager::ApplyConfig(std::string_view data) {
    // Storing comes before checking: rejected text stays in the preferences while config keeps its
    // old values.
    core::Prefs::SetString(KeyPref(), data);
    GetConfig();
}

}  // namespace net
