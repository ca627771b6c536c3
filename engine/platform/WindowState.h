#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The window manager's decorations around a window's inside, in pixels (0 until it says).
struct WindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowFrame&) const = default;
};

// Where and how a window opens. The rectangle is the normal (not maximised, not full-screen) one, so
// leaving a restored maximised window goes back to it: the size of its inside, the place of its frame.
// The frame is what the decorations measured last time, so that fitting keeps the title bar and the
// bottom edge on the display too.
struct WindowPlacement {
    WindowRect rect;
    bool hasPosition = false;  // false: centred on the first display
    bool maximized = false;
    WindowFrame frame;
    bool fullscreen = false;  // covers its display; leaving it goes back to the normal or maximised window
    bool operator==(const WindowPlacement&) const = default;
};

// The game window's size, place, maximised and full-screen state, kept in a small JSON file in the data
// folder between runs, fitted to the displays there are at start. Positions are those of the window's frame,
// which is what window managers place a new window by.
class WindowState {
  public:
    // 9:16 at four ninths of the design size: below this the board's letters get too small to read.
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 568;

    explicit WindowState(std::filesystem::path file) : file_(std::move(file)) {}

    // Sets what the window system should know before video starts (the window class that ties the
    // window to its desktop entry), unless the environment already says.
    static void PrepareVideo();

    // Where to open the window: the saved placement, else a portrait window of about 85 % of the
    // first display's height, centred; a requested size (both > 0) wins over both and is neither
    // maximised nor full screen, for this run only: Save then keeps the stored placement. Fitted to the
    // current displays. Needs SDL video.
    WindowPlacement Initial(int requestedWidth, int requestedHeight);

    // Starts following a window opened with `opened`: sets its minimum size and icon, and samples
    // its geometry from now on.
    void Follow(SDL_Window* window, const WindowPlacement& opened);
    // Call on every window event of the followed window: samples its normal geometry, maximised and
    // full-screen state (a full-screen, minimised or hidden window leaves the geometry alone).
    void OnWindowEvent();
    // Stops following (the window is going away); what was sampled stays.
    void Unfollow() { window_ = nullptr; }
    // What Save writes: the last sampled placement, its position that of the window's frame (the
    // top-left corner of its decorations). Nothing before Follow.
    std::optional<WindowPlacement> ToSave() const;
    // Writes ToSave(); false (and a log line) when it cannot. Nothing to save, or a run with a
    // requested size: nothing written, true.
    bool Save() const;

    // F11 and Alt+Return (SDL key code and modifier state).
    static bool IsFullscreenShortcut(int keycode, int modifiers);

    // The file format: {"x":..,"y":..,"width":..,"height":..,"maximized":..,"fullscreen":..,
    // "frame":[l,t,r,b]}; x and y together or not at all; fullscreen and the frame are optional. Parse
    // refuses anything else (wrong types, sizes outside 64..16384, positions beyond +-100000, a frame side
    // outside 0..512) with a one-line reason and no placement.
    static std::optional<WindowPlacement> Parse(std::string_view text, std::string* error);
    static std::string Serialize(const WindowPlacement& placement);
    // Nothing when the file does not exist; a bad file is logged and ignored.
    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);

    // Fits a placement to displays (their usable areas), the window counted with its frame: the
    // display it overlaps most takes it (none: the first, centred); a window larger than that area
    // shrinks to 90 % of it, never below the minimum, and moves to lie inside it. A placement without
    // a position is centred on the first display. No displays: unchanged.
    static WindowPlacement Fit(WindowPlacement placement, const std::vector<WindowRect>& displays,
                               int minWidth = kMinWidth, int minHeight = kMinHeight);

  private:
    std::filesystem::path file_;
    SDL_Window* window_ = nullptr;
    std::optional<WindowPlacement> sampled_;  // window coordinates, or the frame's as opened
    bool sampledIsFrame_ = false;
    WindowFrame frame_;                        // the decorations, once the window manager says
    bool remember_ = true;                     // false for a run with a size asked for
};

}  // namespace engine
