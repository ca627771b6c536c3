#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/CommandLine.h"
#include "engine/platform/Graphics.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

namespace engine {

class ScriptRunner;
class WindowState;

struct AppOptions {
    bool headless = false;
    std::string dataDir;           // empty: the desktop default
    int windowWidth = 0;           // 0: fit the display (windowed) or the design size (headless)
    int windowHeight = 0;
    std::string scene;             // build index or name; empty: scene 0
    int frames = -1;               // quit after this many frames; -1: run until quit
    std::string script;            // scripted play
    std::string screenshot;        // PNG written after the last frame of --frames
    double fixedStep = 1.0 / 60.0; // headless virtual clock step
    bool vsync = true;
    WindowRenderer renderer = WindowRenderer::Auto;
    int frameCap = 60;             // frames per second in a window when vsync doesn't pace us
};

// The executable's frame loop: SDL window or headless output, time, input, world, drawing.
class App {
public:
    static App& Get();

    // Options the engine understands; the game adds its own before Main parses.
    CommandLine& commandLine() { return commandLine_; }
    AppOptions& options() { return options_; }

    // Parses the command line, starts, runs and shuts down; returns the process exit status.
    int Main(int argc, char** argv);
    // For an option that does one job and exits (print stored data): Main runs `command` once the
    // command line is parsed, instead of the game, and returns its result. The last one set wins.
    void RunInstead(std::function<int()> command) { command_ = std::move(command); }
    // The data folder this run uses: --data-dir, else the desktop default.
    std::string DataFolder() const;

    bool Init(const AppOptions& options);
    // One whole frame: events, script step, update, draw, end of frame. Run() paces the frames.
    void Frame();
    // Whether the last frame left nothing to do before the next event or scheduled wake-up (never
    // headless or scripted): the loop then sleeps instead of drawing the same picture again.
    bool idle() const { return idle_; }
    // The longest an idle window sleeps without an event: Update still runs now and then.
    static constexpr double kIdlePoll = 1.0;
    int Run();
    void Shutdown();

    void Quit(int exitCode = 0);
    // Focus loss / restore: pauses audio, tells components (OnApplicationPause), flushes settings.
    void SetPaused(bool paused);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    const std::string& dataDir() const { return dataDir_; }
    Clock& clock() { return clock_; }

    // Raised once after Init (services started, before the first scene loads): the game's hook to
    // set up long-lived things.
    Event<>& onStarted() { return started_; }
    // Raised in Init once the log is open (headless) or once the log, the display, the stored
    // settings and the sound are up (a window), before the services and the first scene: slow
    // loads can begin here on a worker. (A helper forked by a window's video or sound start-up
    // must not meet a busy worker thread.)
    Event<>& onLogReady() { return logReady_; }
    // Raised before shutdown.
    Event<>& onQuit() { return quitting_; }

private:
    App();
    void RegisterOptions();
    // A start-up failure the player must see: logged, and shown in a message box by Main when
    // there is a desktop. Returns false for Init to pass on.
    bool Fatal(const std::string& message);
    // True when any event arrived.
    bool PumpEvents();
    // After a frame: the frame cap, or an idle sleep until the next event or wake-up.
    void Pace(uint64_t frameBegin);
    int ResolveScene() const;
    // The web edition: the browser calls each frame (never returns to Main); see platform/web/.
    int RunInBrowser();
    friend void BrowserFrame(void* app);

    CommandLine commandLine_;
    AppOptions options_;
    Clock clock_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<WindowState> windowState_;
    std::string dataDir_;
    bool initialised_ = false;
    bool sdlStarted_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool servicesHooked_ = false;
    bool showHelp_ = false;
    bool showVersion_ = false;
    bool idle_ = false;
    double slept_ = 0;  // the idle sleep just asked for, which the next frame's time may span
    int exitCode_ = 0;
    int frame_ = 0;
    std::string fatal_;
    std::function<int()> command_;
    Event<> started_;
    Event<> logReady_;
    Event<> quitting_;
};

}  // namespace engine
