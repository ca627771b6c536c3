#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct WindowPlacement;

// How a window is drawn: through SDL's GPU renderer, or by our own rasteriser into the window's
// pixels. Auto takes the GPU unless the display offers no direct rendering, where OpenGL would be a
// software rasteriser too: slower than ours and tens of megabytes of shader compiler.
enum class WindowRenderer { Auto, Gpu, Software };

// The output: a window with a GPU renderer or drawn in memory, or, headless, a software renderer
// drawing into memory. All can be read back as a PNG.
class Graphics {
public:
    static Graphics& Get();

    bool InitWindow(const WindowPlacement& placement, const std::string& title, bool vsync,
                    WindowRenderer choice = WindowRenderer::Auto);
    bool InitHeadless(int width, int height);
    void Shutdown();
    bool Ready() const { return renderer_ != nullptr; }
    bool Headless() const { return surface_ != nullptr && window_ == nullptr; }
    // A window drawn by our rasteriser into its own pixels (no GPU renderer).
    bool SoftwareWindow() const { return windowSurface_; }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // The pixels drawn into in memory: the headless surface, or the window's own in a software
    // window (null with a GPU renderer). A window's surface changes when the window is resized.
    SDL_Surface* surface() const { return surface_; }
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    // Output pixels per window coordinate (above 1 on high-density displays).
    float pixelScale() const { return pixelScale_; }
    // Re-reads the output size after a window resize; updates Screen.
    void RefreshSize();
    // Asks for at most `cap` output pixels per window coordinate (0: the display's own). Only the
    // web edition can change it (the page sizes its canvas again and the window reports a resize);
    // elsewhere the output keeps its pixels. True when the request was passed on.
    bool CapPixelRatio(float cap);
    // Desktop full screen on or off (a window only).
    void ToggleFullscreen();

    // Clears to the colour, raises onDraw, then (in a window) presents. In a window with a frame
    // drawer, the drawer does the clearing and drawing instead, and the frame is presented only
    // when it drew (it answers false when the window already shows that frame).
    void DrawFrame(Color clear);
    Event<>& onDraw() { return onDraw_; }
    // Draws a window's frame: the clear colour, and whether the window lost what it showed.
    using FrameDrawer = std::function<bool(Color clear, bool mustRedraw)>;
    void SetFrameDrawer(FrameDrawer drawer) { drawer_ = std::move(drawer); }
    // The window's content was lost or changed size: the next frame is drawn in full.
    void Invalidate() { damaged_ = true; }
    // Called by a frame drawer: only these output row ranges [first, second) changed in this frame
    // (a window drawn in memory then shows just those); empty: the whole output.
    void PresentRows(const std::vector<std::pair<int, int>>& rows) { presentRows_ = rows; }
    // Whether the last DrawFrame put a new picture on the output.
    bool presented() const { return presented_; }
    // Raised by Shutdown while the renderer still exists: textures made with it are freed here.
    Event<>& onShutdown() { return onShutdown_; }

    // Writes what the last frame drew as a PNG; false (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);

private:
    // (Re)binds a software renderer to the window's current surface; false when there is none usable.
    bool AttachWindowSurface();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    float pixelScale_ = 1;
    Event<> onDraw_;
    Event<> onShutdown_;
    FrameDrawer drawer_;
    bool damaged_ = true;
    bool presented_ = false;
    std::vector<std::pair<int, int>> presentRows_;  // empty: the whole output
    bool windowSurface_ = false;  // surface_ belongs to the window
};

}  // namespace engine
