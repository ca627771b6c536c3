#include "engine/platform/DisplayGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#include "engine/core/Log.h"

#if defined(ZC_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define ZC_X11_GUARD 1
#endif

namespace engine {
namespace {
std::atomic<bool> gWindowLost{false};
std::atomic<bool> gDisplayLost{false};

#ifdef ZC_X11_GUARD
std::atomic<unsigned long> gWindow{0};
std::atomic<int> gErrorsLogged{0};
constexpr int kMaxErrorLines = 8;

// Runs inside Xlib: no Xlib calls, only flags and a log line.
int OnXError(Display*, XErrorEvent* e) {
    const unsigned long window = gWindow.load();
    const bool gone = e->error_code == BadWindow || e->error_code == BadDrawable;
    if (window != 0 && gone && e->resourceid == window) {
        // SDL keeps talking to its window until it learns it is gone: expected, not worth a line each.
        if (!gWindowLost.exchange(true)) Log::Warning("Display: the window was destroyed from outside");
        return 0;
    }
    const int n = ++gErrorsLogged;
    if (n <= kMaxErrorLines)
        Log::Warning(Cat("Display: X error ", int(e->error_code), " on request ", int(e->request_code), ".",
                         int(e->minor_code), " for resource 0x", std::hex, e->resourceid, " (ignored)"));
    if (n == kMaxErrorLines) Log::Warning("Display: further X errors are not logged");
    return 0;
}

int OnXIoError(Display*) {
    gWindowLost = true;
    if (!gDisplayLost.exchange(true)) Log::Error("Display: the connection to the X server was lost");
    return 0;
}

// Xlib calls this after OnXIoError instead of exit(); returning keeps the process alive so that the
// frame loop can quit and flush the settings. The display stays marked broken and answers nothing.
void OnXIoErrorExit(Display*, void*) {}
#endif
}  // namespace

void DisplayGuard::Install() {
#ifdef ZC_X11_GUARD
    static bool installed = false;
    if (installed) return;
    installed = true;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIoError);
#endif
}

void DisplayGuard::Watch(SDL_Window* window) {
#ifdef ZC_X11_GUARD
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Install();
    XSetIOErrorExitHandler(info.info.x11.display, OnXIoErrorExit, nullptr);
    gWindow = info.info.x11.window;
    gWindowLost = false;
    gDisplayLost = false;
    gErrorsLogged = 0;
    // A window destroyed while it has no focus raises no error: its DestroyNotify tells.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void DisplayGuard::Release() {
#ifdef ZC_X11_GUARD
    gWindow = 0;
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
#endif
}

void DisplayGuard::OnSystemEvent(const SDL_Event& event) {
#ifdef ZC_X11_GUARD
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    const unsigned long window = gWindow.load();
    if (x.type == DestroyNotify && window != 0 && x.xdestroywindow.window == window && !gWindowLost.exchange(true))
        Log::Warning("Display: the window was destroyed from outside");
#else
    (void)event;
#endif
}

bool DisplayGuard::WindowLost() { return gWindowLost; }
bool DisplayGuard::DisplayLost() { return gDisplayLost; }

}  // namespace engine
