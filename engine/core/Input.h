#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Return, Backspace, Delete, Left, Right, Home, End, Tab, Space, F12, Up, Down, PageUp, PageDown };

// Pointer (mouse or first finger) and keys, as seen by this frame. Screen positions are in window
// pixels with the origin at the bottom-left, like the engine model. Everything can be injected.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static Vec2 mousePosition() { return position_; }
    // Every position the pressed pointer went through this frame, in order (its press first when it
    // went down this frame, its release last when it went up): a fast finger moves far between frames.
    static const std::vector<Vec2>& pointerSamples() { return samples_; }
    // Mouse wheel turned this frame, in notches (fractions from smooth wheels); positive is away from
    // the user (up), as the platform reports it.
    static float scrollDelta() { return scroll_; }
    static bool GetKeyDown(KeyCode key);
    // Text typed this frame (UTF-8).
    static const std::string& inputString() { return text_; }

    static void InjectPointerDown(Vec2 screen);
    static void InjectPointerMove(Vec2 screen);
    static void InjectPointerUp(Vec2 screen);
    static void InjectKeyDown(KeyCode key);
    static void InjectScroll(float notches);
    // A full-screen layer above the game (an outside service's sheet) can claim keys as they
    // arrive: a claimed key is seen only through GetClaimedKeyDown, never by the screens beneath.
    static void SetKeyClaim(std::function<bool(KeyCode)> claims) { claim_ = std::move(claims); }
    static bool GetClaimedKeyDown(KeyCode key);
    static void InjectText(const std::string& utf8);

    // Clears this frame's edges (went down / up, keys, text); the app calls it after every frame, so
    // anything injected between frames is seen by the next one.
    static void EndFrame();
    static void Reset();

private:
    static inline bool down_ = false, held_ = false, up_ = false;
    static inline Vec2 position_{};
    static inline std::vector<Vec2> samples_;
    static inline float scroll_ = 0;
    static inline std::vector<KeyCode> keys_, claimed_;
    static inline std::function<bool(KeyCode)> claim_;
    static inline std::string text_;
};

// The drawable area in pixels, and how many pixels a design pixel of the full design area takes.
class Screen {
public:
    static constexpr int kDesignWidth = 720;
    static constexpr int kDesignHeight = 1280;
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    static inline int width_ = kDesignWidth, height_ = kDesignHeight;
};

}  // namespace engine
