#pragma once
#include <string>

namespace core {
class GameServices;
}

namespace content {

constexpr int kErrorSceneIndex = 98;

// A screen that explains why the game cannot go on (such as unreadable level data) and offers to quit.
// The message goes to `services`, whose error screen is built next.
void SetErrorMessage(core::GameServices& services, const std::string& title, const std::string& detail);
void BuildErrorScene(const core::GameServices& services);

}  // namespace content
