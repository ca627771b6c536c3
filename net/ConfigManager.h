#pragma once
#include <string_view>

#include "core/PrefKeys.h"
#include "engine/core/Component.h"
#include "net/GameConfig.h"

namespace net {

// Holds the local game configuration for the run; one per run, on the persistent root.
class ConfigManager : public engine::Component {
  public:
    static inline ConfigManager* instance = nullptr;

    GameConfig config;

    // The current record: the instance's, or the built-in defaults while there is none.
    static const GameConfig& Config();
    static constexpr std::string_view KeyPref() { return core::PrefKeys::kGameConfig; }

    void Awake() override;
    void OnDestroy() override;

    // Reloads `config` from the stored text: no key keeps the current record, JSON null gives the
    // defaults, a text that does not read as a configuration is logged and keeps the current record.
    // Absent members take their built-in defaults; unknown ones are ignored.
    void GetConfig();
    // Stores `data` under the key, then reloads.
    void ApplyConfig(std::string_view data);
};

}  // namespace net
