#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(KeyCode key) { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::InjectPointerDown(Vec2 screen) {
    position_ = screen;
    down_ = true;
    held_ = true;
}
void Input::InjectPointerMove(Vec2 screen) { position_ = screen; }
void Input::InjectPointerUp(Vec2 screen) {
    position_ = screen;
    up_ = true;
    held_ = false;
}
void Input::InjectKeyDown(KeyCode key) { keys_.push_back(key); }
void Input::InjectText(const std::string& utf8) { text_ += utf8; }

void Input::EndFrame() {
    down_ = false;
    up_ = false;
    keys_.clear();
    text_.clear();
}

void Input::Reset() {
    EndFrame();
    held_ = false;
    position_ = {};
}

}  // namespace engine
