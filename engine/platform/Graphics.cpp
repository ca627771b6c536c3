#include "engine/platform/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/DisplayGuard.h"
#include "engine/platform/WindowState.h"

#include <SDL_syswm.h>  // last: Xlib's macros stay out of the headers above

namespace engine {
namespace {
// Whether OpenGL here is likely to run on a GPU. An X server without DRI2/DRI3 (a virtual display,
// a remote one) leaves Mesa only its software rasteriser; LIBGL_ALWAYS_SOFTWARE asks for it.
bool GpuLikely(SDL_Window* window) {
    // Unset, empty and 0 all mean that software drawing was not asked for.
    if (const char* e = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); e && *e && SDL_strcmp(e, "0") != 0) return false;
#if defined(ZC_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        int opcode = 0, event = 0, error = 0;
        // Either extension is enough; with neither, Auto goes to the in-memory path.
        return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
    }
#else
    (void)window;
#endif
    // A window that is not on X11, or a build without X11 support, is taken to have a GPU.
    return true;
}
}  // namespace

Graphics& Graphics::Get() {
    static Graphics g;
    return g;
}

// Tries up to three ways to draw, in this order: the window's own pixels (for Software, or Auto
// without a likely GPU), an accelerated renderer, then SDL's software renderer. Gpu skips the
// first. The window must exist before any of this, since GpuLikely asks it for its display.
bool Graphics::InitWindow(const WindowPlacement& placement, const std::string& title, bool vsync,
                          WindowRenderer choice) {
    const WindowRect& r = placement.rect;
    window_ = SDL_CreateWindow(title.c_str(), placement.hasPosition ? r.x : int(SDL_WINDOWPOS_CENTERED),
                               placement.hasPosition ? r.y : int(SDL_WINDOWPOS_CENTERED), r.w, r.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (placement.maximized ? SDL_WINDOW_MAXIMIZED : 0) |
                                   (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        Log::Error(std::string("Graphics: cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (choice == WindowRenderer::Software || (choice == WindowRenderer::Auto && !GpuLikely(window_))) {
        // The window's pixels straight to the display, not through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (AttachWindowSurface()) {
            Log::Info("Graphics: drawing the window in memory (no GPU renderer)");
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DisplayGuard::Watch(window_);
            RefreshSize();
            return true;
        }
        Log::Warning("Graphics: the window's pixels cannot be drawn in memory; using a renderer");
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        Log::Warning(std::string("Graphics: no accelerated renderer (") + SDL_GetError() + "), using software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("Graphics: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DisplayGuard::Watch(window_);
    RefreshSize();
    damaged_ = true;
    return true;
}

// Drops the old renderer before asking for the surface, since it draws into pixels that a resize
// has made stale. The fields are cleared first, so a failure leaves no renderer: InitWindow can
// then create another kind, and DrawFrame returns early.
bool Graphics::AttachWindowSurface() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    surface_ = nullptr;
    windowSurface_ = false;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    // Both formats have 32 bits a pixel with red, green and blue in the same places; they differ
    // only in whether the top byte is alpha.
    if (!s || (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        Log::Warning(Cat("Graphics: the window's pixels are ", s ? SDL_GetPixelFormatName(s->format->format) : SDL_GetError()));
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(s);
    if (!renderer_) {
        Log::Warning(std::string("Graphics: no renderer for the window's pixels: ") + SDL_GetError());
        return false;
    }
    surface_ = s;
    windowSurface_ = true;
    return true;
}

bool Graphics::InitHeadless(int width, int height) {
    // This surface is our own, so windowSurface_ stays false and Shutdown frees it.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("Graphics: cannot create the off-screen surface: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Graphics: cannot create the software renderer: ") + SDL_GetError());
        return false;
    }
    // A new renderer draws without blending, and translucent fills would overwrite what lies
    // below.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    return true;
}

void Graphics::Shutdown() {
    if (window_ && DisplayGuard::WindowLost()) {
        // SDL still believes in its window: destroying it would wait forever for an unmap (or, with
        // the X server gone, for any reply). The window, renderer and textures go with the process.
        Log::Info("Graphics: the window is gone; its resources are left to the system");
        renderer_ = nullptr;
        window_ = nullptr;
        return;
    }
    // The order matters: listeners free their textures while the renderer lives, the renderer goes
    // before the surface it draws into, and the window goes last.
    if (renderer_) onShutdown_.Raise();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // SDL owns a window's surface and frees it with the window; freeing it here would free it
    // twice.
    if (surface_ && !windowSurface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        DisplayGuard::Release();
    }
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
    windowSurface_ = false;
    damaged_ = true;
}

void Graphics::RefreshSize() {
    // A resized window has new pixels and the old surface is gone (its address may come back).
    if (windowSurface_ && !AttachWindowSurface())
        Log::Error("Graphics: the resized window cannot be drawn");
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    pixelW_ = w;
    pixelH_ = h;
    pixelScale_ = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // An output 3840 pixels wide in a window 1920 units wide gives 2; a zero width keeps 1.
        if (ww > 0) pixelScale_ = static_cast<float>(w) / static_cast<float>(ww);
    }
    Screen::SetSize(w, h);
    damaged_ = true;
}

bool Graphics::CapPixelRatio(float cap) {
    if (!window_) return false;
#ifdef __EMSCRIPTEN__
    // The page offers SDL a smaller device pixel ratio and sends the window a resize.
    return EM_ASM_INT({ return Module.zcCapPixelRatio ? Module.zcCapPixelRatio($0) : 0; }, double(cap)) != 0;
#else
    (void)cap;
    return false;
#endif
}

void Graphics::ToggleFullscreen() {
    if (!window_) return;
    // The desktop full-screen flag contains this bit, so one test covers both kinds of full
    // screen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Graphics: cannot switch full screen: ") + SDL_GetError());
    RefreshSize();
}

// presented_ turns true only at the end, and damaged_ is cleared only there, so a full redraw that
// was skipped or failed stays due.
void Graphics::DrawFrame(Color clear) {
    presented_ = false;
    // A window destroyed from outside has nothing left to draw on.
    if (!renderer_ || (window_ && DisplayGuard::WindowLost())) return;
    // Last frame's ranges must not limit this one.
    presentRows_.clear();
    if (window_ && drawer_) {
        if (!drawer_(clear, damaged_)) return;
    } else {
        SDL_SetRenderDrawColor(renderer_, Uint8(clear.r * 255), Uint8(clear.g * 255), Uint8(clear.b * 255), 255);
        SDL_RenderClear(renderer_);
        onDraw_.Raise();
    }
    if (windowSurface_) {
        std::vector<SDL_Rect> rows;
        if (!damaged_)
            for (const auto& [from, to] : presentRows_)
                if (from >= 0 && from < to && to <= pixelH_) rows.push_back({0, from, pixelW_, to - from});
        // One bad range makes the whole window be shown: at height 720, [0, 40) is kept and [700,
        // 730) is not, so 1 differs from 2 and the full update runs.
        const bool part = !rows.empty() && rows.size() == presentRows_.size();
        if ((part ? SDL_UpdateWindowSurfaceRects(window_, rows.data(), int(rows.size()))
                  : SDL_UpdateWindowSurface(window_)) != 0) {
            Log::Warning(std::string("Graphics: the window's pixels were not shown: ") + SDL_GetError());
            RefreshSize();  // the next frame draws in full into the window's current pixels
            return;
        }
    } else if (window_) {
        SDL_RenderPresent(renderer_);
    }
    damaged_ = false;
    presented_ = true;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("Screenshot: nothing is drawn yet");
        return false;
    }
    if (window_ && DisplayGuard::WindowLost()) {
        Log::Error("Screenshot: the window is gone");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        Log::Error(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // With an error code the call does not throw; if the folder can't be made, the save below
        // fails and is reported.
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
