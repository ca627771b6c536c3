#include "engine/platform/WindowState.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/Resources.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kMaxSize = 16384;
constexpr int kMaxCoordinate = 100000;
constexpr int kMaxFrameSide = 512;
constexpr const char* kIconResource = "icons/zentrix-crumbix.svg";
constexpr int kIconPixels = 256;

struct StoredWindow {
    std::optional<int> x, y, width, height;
    bool maximized = false;
    std::optional<bool> fullscreen;         // absent in files of older versions
    std::optional<std::vector<int>> frame;  // left, top, right, bottom
};
ZC_JSON_FIELDS(StoredWindow, x, y, width, height, maximized, fullscreen, frame)

long long Overlap(const WindowRect& a, const WindowRect& b) {
    const long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The window with its decorations; x and y are the frame's already.
WindowRect Outer(const WindowPlacement& p) {
    return {p.rect.x, p.rect.y, p.rect.w + p.frame.left + p.frame.right, p.rect.h + p.frame.top + p.frame.bottom};
}

// Keeps [pos, pos + size) inside [start, start + length) where it fits, else at the start.
int Inside(int pos, int size, int start, int length) {
    return std::max(start, std::min(pos, start + length - size));
}

std::vector<WindowRect> UsableDisplays() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    if (displays.empty()) Log::Warning(std::string("Window: no display bounds known: ") + SDL_GetError());
    return displays;
}

// The icon the window system shows in task bars and switchers (desktops with the installed desktop
// entry take theirs from the icon theme instead).
void SetIcon(SDL_Window* window) {
    const auto path = Resources::ResolvePath(kIconResource);
    if (!path) return;
    SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        Log::Warning("Window: cannot load the icon " + path->string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

void WindowState::PrepareVideo() {
    // The window class (X11) and app id (Wayland) are read when video starts; desktops match them
    // to the desktop entry named after the app id.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", ZC_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZC_APP_ID, 0);
}

std::optional<WindowPlacement> WindowState::Parse(std::string_view text, std::string* error) {
    StoredWindow stored;
    std::string reason;
    JsonLimits limits;
    limits.maxBytes = 4096;
    limits.maxDepth = 2;
    if (!Json::FromJson(text, stored, &reason, limits)) {
        if (error) *error = reason;
        return std::nullopt;
    }
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!stored.width || !stored.height) return fail("width and height are required");
    if (*stored.width < 64 || *stored.width > kMaxSize || *stored.height < 64 || *stored.height > kMaxSize)
        return fail(Cat("size ", *stored.width, "x", *stored.height, " is outside 64..", kMaxSize));
    if (stored.x.has_value() != stored.y.has_value()) return fail("x and y go together");
    WindowPlacement placement;
    placement.rect = {0, 0, *stored.width, *stored.height};
    placement.maximized = stored.maximized;
    placement.fullscreen = stored.fullscreen.value_or(false);
    if (stored.frame) {
        const auto& f = *stored.frame;
        if (f.size() != 4) return fail("frame needs 4 sides (left, top, right, bottom)");
        for (const int side : f)
            if (side < 0 || side > kMaxFrameSide) return fail(Cat("frame side ", side, " is outside 0..", kMaxFrameSide));
        placement.frame = {f[0], f[1], f[2], f[3]};
    }
    if (stored.x) {
        if (std::abs(*stored.x) > kMaxCoordinate || std::abs(*stored.y) > kMaxCoordinate)
            return fail(Cat("position ", *stored.x, ",", *stored.y, " is beyond any display"));
        placement.hasPosition = true;
        placement.rect.x = *stored.x;
        placement.rect.y = *stored.y;
    }
    return placement;
}

std::string WindowState::Serialize(const WindowPlacement& placement) {
    nlohmann::json j;
    if (placement.hasPosition) {
        j["x"] = placement.rect.x;
        j["y"] = placement.rect.y;
    }
    j["width"] = placement.rect.w;
    j["height"] = placement.rect.h;
    j["maximized"] = placement.maximized;
    if (placement.fullscreen) j["fullscreen"] = true;
    if (placement.frame != WindowFrame{}) {
        const WindowFrame& f = placement.frame;
        j["frame"] = {f.left, f.top, f.right, f.bottom};
    }
    return j.dump() + "\n";
}

std::optional<WindowPlacement> WindowState::Load(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::Warning("Window: cannot read " + file.string() + "; opening at the default size");
        return std::nullopt;
    }
    std::string error;
    auto placement = Parse(text, &error);
    if (!placement) Log::Warning("Window: ignoring " + file.string() + ": " + error);
    return placement;
}

WindowPlacement WindowState::Fit(WindowPlacement p, const std::vector<WindowRect>& displays, int minWidth,
                                 int minHeight) {
    if (displays.empty()) return p;
    const WindowRect* best = &displays.front();
    if (p.hasPosition) {
        long long bestArea = 0;
        for (const auto& d : displays) {
            if (const long long area = Overlap(Outer(p), d); area > bestArea) {
                bestArea = area;
                best = &d;
            }
        }
        if (bestArea == 0) {
            // Its display is gone: start again centred on the first one.
            p.hasPosition = false;
        }
    }
    const WindowRect& d = *best;
    const int frameW = p.frame.left + p.frame.right, frameH = p.frame.top + p.frame.bottom;
    // A window larger than its display gets 90 % of it, which leaves room for decorations not yet
    // measured.
    if (p.rect.w + frameW > d.w) p.rect.w = d.w * 9 / 10 - frameW;
    if (p.rect.h + frameH > d.h) p.rect.h = d.h * 9 / 10 - frameH;
    p.rect.w = std::max(p.rect.w, minWidth);
    p.rect.h = std::max(p.rect.h, minHeight);
    const WindowRect outer = Outer(p);
    if (p.hasPosition) {
        p.rect.x = Inside(p.rect.x, outer.w, d.x, d.w);
        p.rect.y = Inside(p.rect.y, outer.h, d.y, d.h);
    } else {
        p.rect.x = d.x + (d.w - outer.w) / 2;
        p.rect.y = d.y + (d.h - outer.h) / 2;
    }
    return p;
}

WindowPlacement WindowState::Initial(int requestedWidth, int requestedHeight) {
    const auto displays = UsableDisplays();
    WindowPlacement p;
    if (auto saved = Load(file_)) {
        p = *saved;
    } else {
        // Portrait, 9:16, about 85 % of the display height.
        const WindowRect d = displays.empty() ? WindowRect{0, 0, 1280, 900} : displays.front();
        p.rect.h = std::max(kMinHeight, static_cast<int>(d.h * 0.85));
        p.rect.w = p.rect.h * 9 / 16;
    }
    if (requestedWidth > 0 && requestedHeight > 0) {
        p.rect.w = requestedWidth;
        p.rect.h = requestedHeight;
        p.maximized = false;
        p.fullscreen = false;
        remember_ = false;
    }
    return Fit(p, displays);
}

void WindowState::Follow(SDL_Window* window, const WindowPlacement& opened) {
    window_ = window;
    if (!window_) return;
    // A window opened maximised reports its maximised size; its normal one is the one asked for.
    sampled_ = opened;
    sampledIsFrame_ = true;
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    SetIcon(window_);
}

void WindowState::OnWindowEvent() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    WindowPlacement p = sampled_.value_or(WindowPlacement{});
    const bool wasFullscreen = p.fullscreen;
    p.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL sets no minimum on a full-screen window, so one that opened full screen gets it on leaving.
    if (wasFullscreen && !p.fullscreen) SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    if (p.fullscreen) {
        // The display's size says nothing of the window to go back to: keep the last one.
        sampled_ = p;
        return;
    }
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (!p.maximized) {
        // A maximised window has other decorations (often none at the sides): only a normal one's
        // count. They are unknown (0) until the window manager has framed the window.
        WindowFrame f;
        if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) == 0 && f != WindowFrame{})
            frame_ = f;
        SDL_GetWindowPosition(window_, &p.rect.x, &p.rect.y);
        SDL_GetWindowSize(window_, &p.rect.w, &p.rect.h);
        p.hasPosition = true;
        sampledIsFrame_ = false;
    }
    sampled_ = p;
}

std::optional<WindowPlacement> WindowState::ToSave() const {
    if (!sampled_ || sampledIsFrame_) return sampled_;
    // Window managers place a new window by its frame, so that is what is kept: the window then
    // opens where it was instead of creeping down by its title bar every run.
    WindowPlacement p = *sampled_;
    p.rect.x -= frame_.left;
    p.rect.y -= frame_.top;
    p.frame = frame_;
    return p;
}

bool WindowState::Save() const {
    const auto placement = ToSave();
    if (!placement || !remember_) return true;
    const fs::path temp = file_.string() + ".tmp";
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out << Serialize(*placement));
    }
    std::error_code ec;
    // Written beside and renamed over, so a crash never leaves half a file.
    if (ok) fs::rename(temp, file_, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        Log::Error("Window: cannot write " + file_.string());
        return false;
    }
    return true;
}

bool WindowState::IsFullscreenShortcut(int keycode, int modifiers) {
    if (keycode == SDLK_F11) return true;
    return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

}  // namespace engine
