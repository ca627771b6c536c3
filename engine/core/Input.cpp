/*
 * Collects injected pointer, key, text and scroll events into shared static state that the getters
 * read until EndFrame clears it, while the held flag and position carry over between frames.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(KeyCode key) { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::InjectPointerDown(Vec2 screen) {
    position_ = screen;
    down_ = true;
    held_ = true;
    samples_.assign(1, screen);  // moves before the press were hovering
}
void Input::InjectPointerMove(Vec2 screen) {
    position_ = screen;
    // Without a press, only the position changes.
    if (held_) samples_.push_back(screen);
}
void Input::InjectPointerUp(Vec2 screen) {
    position_ = screen;
    if (held_) samples_.push_back(screen);
    up_ = true;
    held_ = false;
}
void Input::InjectKeyDown(KeyCode key) {
    // Each key lands in exactly one list, so GetKeyDown cannot see a claimed key.
    if (claim_ && claim_(key)) claimed_.push_back(key);
    else keys_.push_back(key);
}
bool Input::GetClaimedKeyDown(KeyCode key) {
    return std::find(claimed_.begin(), claimed_.end(), key) != claimed_.end();
}
void Input::InjectText(const std::string& utf8) { text_ += utf8; }
void Input::InjectScroll(float notches) { scroll_ += notches; }

void Input::EndFrame() {
    down_ = false;
    up_ = false;
    keys_.clear();
    claimed_.clear();
    text_.clear();
    samples_.clear();
    scroll_ = 0;
}

// Also drops a press in progress; the key claim stays installed.
void Input::Reset() {
    EndFrame();
    held_ = false;
    position_ = {};
}

}  // namespace engine
