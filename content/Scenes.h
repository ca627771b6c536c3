#pragma once

namespace core {
class GameServices;
}

namespace content {

// Registers every scene and template of the game with the engine. The scenes hand `services` to
// the components they build, so it must outlive every scene (the app owns it).
void RegisterScenes(core::GameServices& services);

}  // namespace content
