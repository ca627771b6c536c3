#pragma once
#include <string_view>

#include "core/PrefKeys.h"
#include "engine/core/Component.h"
#include "net/GameConfig.h"

namespace net {

// Holds the local game configuration read from the stored settings. The components that read it
// are handed its record by their builder; without one they see the built-in defaults.
class ConfigManager : public engine::Component {
  public:
    GameConfig config;

    // `*config`, or the built-in defaults when it is null.
    static const GameConfig& Config(const GameConfig* config);
    static constexpr std::string_view KeyPref() { return core::PrefKeys::kGameConfig; }

    void Awake() override;

    // Reloads `config` from the stored text: no key keeps the current record, JSON null gives the
    // defaults, a text that does not read as a configuration is logged and keeps the current record.
    // Absent members take their built-in defaults; unknown ones are ignored.
    void GetConfig();
    // Stores `data` under the key, then reloads.
    void ApplyConfig(std::string_view data);
};

}  // namespace net
