#pragma once

namespace core {
class GameServices;
}

namespace content {

// Script commands and dump fields of the shell: `expect dialog NAME`, `expect no dialog`,
// `expect toast "TEXT"`, `toast "TEXT"`, `fly coins N X Y`, and `tap` reaching into dialogs.
void RegisterShellScriptCommands(const core::GameServices& services);

}  // namespace content
