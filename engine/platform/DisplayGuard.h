#pragma once

struct SDL_Window;
union SDL_Event;

namespace engine {

// Xlib's default error handlers end the process with exit() from inside an event pump when the
// window is destroyed from outside or the X server goes away, so the frame loop never shuts down
// (settings unflushed, the scene torn down by static destructors). This keeps those errors inside
// the loop: they are logged and reported here, and the app quits in order. Off X11 it does nothing.
class DisplayGuard {
public:
    // Installs the handlers, once, before SDL starts its video: SDL then chains to them and puts them
    // back when it quits, so errors raised by its own teardown are caught too.
    static void Install();
    // Watches this window if it is an X11 window.
    static void Watch(SDL_Window* window);
    // Forgets the window once it is destroyed.
    static void Release();
    // Looks at a raw window-system event (SDL_SYSWMEVENT) for the destruction of the watched window.
    static void OnSystemEvent(const SDL_Event& event);

    // The watched window was destroyed from outside (or the display went with it).
    static bool WindowLost();
    // The connection to the X server broke: nothing more can be shown.
    static bool DisplayLost();
};

}  // namespace engine
