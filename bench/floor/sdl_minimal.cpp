// The floor the game's window is measured against: a minimal SDL2 program that opens a window (or,
// with --headless, SDL's dummy video driver), clears and presents every frame, and nothing else.
// With --wait it is the idle floor: it draws once, then sleeps until an event and draws again only
// when the window asks (exposed, resized). Not shipped; scripts/idle_cpu.sh runs it beside the game.
//   sdl_minimal [--headless] [--frames N] [--window WxH] [--software] [--wait]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool headless = false, software = false, wait = false;
    long frames = -1;
    int w = 900, h = 1600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless"))
            headless = true;
        else if (!std::strcmp(argv[i], "--software"))
            software = true;
        else if (!std::strcmp(argv[i], "--wait"))
            wait = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--window") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc)
            ++i;  // accepted so that the same command line as the game's works
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The window surface in plain memory, as the game's in-memory drawing has it (otherwise SDL
    // backs it with a GPU texture, loading a GL driver).
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    if (software || headless) {
        surface = SDL_GetWindowSurface(window);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    bool running = true;
    for (long n = 0; running && (frames < 0 || n < frames); ++n) {
        SDL_Event e;
        if (wait && n > 0) {
            // Sleep until the window needs drawing again (or the program is asked to end).
            bool redraw = false;
            while (running && !redraw && SDL_WaitEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT &&
                    (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                    redraw = true;
            }
            if (!running) break;
            if (surface) {
                surface = SDL_GetWindowSurface(window);
                SDL_DestroyRenderer(renderer);
                renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
                if (!renderer) break;
            }
        }
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 40, 30, 60, 255);
        SDL_RenderClear(renderer);
        if (surface)
            SDL_UpdateWindowSurface(window);
        else
            SDL_RenderPresent(renderer);
        if (software && !headless && !wait) SDL_Delay(16);  // no vsync to pace a window drawn in memory
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
