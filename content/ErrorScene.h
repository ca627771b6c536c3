#pragma once
#include <string>

namespace content {

constexpr int kErrorSceneIndex = 98;

// A screen that explains why the game cannot go on (such as unreadable level data) and offers to quit.
void SetErrorMessage(const std::string& title, const std::string& detail);
void BuildErrorScene();

}  // namespace content
