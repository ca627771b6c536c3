#pragma once

namespace content {

// Registers every scene and template of the game with the engine.
void RegisterScenes();

}  // namespace content
