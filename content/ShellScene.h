#pragma once

namespace core {
class GameServices;
}

namespace content {

// A plain screen with the game's backdrop and header, for looking at the shell (dialogs, toasts,
// coins) without a puzzle: scene "shell", build index 91.
constexpr int kShellSceneIndex = 91;
void RegisterShellScene(core::GameServices& services);

}  // namespace content
