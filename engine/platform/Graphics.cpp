#include "engine/platform/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/DisplayGuard.h"

namespace engine {

Graphics& Graphics::Get() {
    static Graphics g;
    return g;
}

bool Graphics::InitWindow(int width, int height, const std::string& title, bool vsync) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Graphics: cannot open a window: ") + SDL_GetError());
        return false;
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

bool Graphics::InitHeadless(int width, int height) {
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
    if (renderer_) onShutdown_.Raise();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        DisplayGuard::Release();
    }
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
    damaged_ = true;
}

void Graphics::RefreshSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    pixelW_ = w;
    pixelH_ = h;
    pixelScale_ = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0) pixelScale_ = static_cast<float>(w) / static_cast<float>(ww);
    }
    Screen::SetSize(w, h);
    damaged_ = true;
}

void Graphics::DrawFrame(Color clear) {
    presented_ = false;
    // A window destroyed from outside has nothing left to draw on.
    if (!renderer_ || (window_ && DisplayGuard::WindowLost())) return;
    if (window_ && drawer_) {
        if (!drawer_(clear, damaged_)) return;
    } else {
        SDL_SetRenderDrawColor(renderer_, Uint8(clear.r * 255), Uint8(clear.g * 255), Uint8(clear.b * 255), 255);
        SDL_RenderClear(renderer_);
        onDraw_.Raise();
    }
    if (window_) SDL_RenderPresent(renderer_);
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
