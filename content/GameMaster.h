#pragma once

namespace core {
class GameServices;
}
namespace engine {
class GameObject;
}

namespace content {

// The long-lived root object "GameMaster" with the shell services: the dialog manager and
// its dialog templates, sound and music, the dim overlay, the toast and the screen fader. The first
// scene that runs makes it; it survives every scene load. Making it installs the dialog manager as
// the dialog service of `services`. Later calls answer the same object.
engine::GameObject* EnsureGameMaster(core::GameServices& services);

// The root object as a template, for the scene managers that make it on first use.
inline constexpr const char* kGameMasterTemplate = "GameMaster";
void RegisterGameMasterTemplate(core::GameServices& services);

}  // namespace content
