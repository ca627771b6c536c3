#include "engine/platform/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Activity.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DisplayGuard.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/platform/WindowState.h"
#include "engine/services/Audio.h"
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/WebClient.h"

namespace engine {

// The instance is built on the first call and stays at one address for the process, which the
// option handlers need because they capture its this pointer.
App& App::Get() {
    static App app;
    return app;
}

App::App() {
    RegisterOptions();
}

// Each handler answers an empty string to accept its value, or the error text that Main prints.
// Handlers only store what was asked; nothing takes effect until Main looks at the flags or Init
// reads the options.
void App::RegisterOptions() {
    auto& cl = commandLine_;
    cl.Add("--help", 0, "", "show this help and exit", [this](const auto&) {
        showHelp_ = true;
        return std::string();
    });
    cl.Add("--version", 0, "", "print the version and exit", [this](const auto&) {
        showVersion_ = true;
        return std::string();
    });
    cl.Add("--headless", 0, "", "no window, no audio device, virtual clock, as fast as possible",
           [this](const auto&) {
               options_.headless = true;
               return std::string();
           });
    cl.Add("--data-dir", 1, "DIR", "folder for stored settings, logs and analytics", [this](const auto& a) {
        // An empty folder name is refused here because Init reads an empty dataDir as "use the
        // default folder".
        if (a[0].empty()) return std::string("needs a folder");
        options_.dataDir = a[0];
        return std::string();
    });
    cl.Add("--window", 1, "WxH", "window (or headless output) size in pixels, e.g. 450x800",
           [this](const auto& a) {
               const auto x = a[0].find('x');
               int w = 0, h = 0;
               // Both halves must parse and lie in 64..8192 before either is stored, so a refused
               // value leaves the options as they were. "450x800" gives 450 and 800; "450" has no
               // x, and "32x800" fails because 32 is below 64.
               if (x == std::string::npos || !ParseInt(a[0].substr(0, x), &w) ||
                   !ParseInt(a[0].substr(x + 1), &h) || w < 64 || h < 64 || w > 8192 || h > 8192)
                   return std::string("expects WIDTHxHEIGHT between 64 and 8192, got ") + a[0];
               options_.windowWidth = w;
               options_.windowHeight = h;
               return std::string();
           });
    cl.Add(
        "--renderer", 1, "auto|gpu|software",
        "how the window is drawn: the GPU, or in memory (auto: in memory when there is no direct rendering)",
        [this](const auto& a) {
            // The match is exact, so "GPU" is refused while "gpu" is accepted.
            if (a[0] == "auto")
                options_.renderer = WindowRenderer::Auto;
            else if (a[0] == "gpu")
                options_.renderer = WindowRenderer::Gpu;
            else if (a[0] == "software")
                options_.renderer = WindowRenderer::Software;
            else
                return std::string("expects auto, gpu or software, got ") + a[0];
            return std::string();
        });
    cl.Add("--scene", 1, "N|NAME", "start in this scene (build index or name)", [this](const auto& a) {
        // Kept as text and not checked yet: ResolveScene looks it up during Init, after the
        // started_ event has been raised.
        options_.scene = a[0];
        return std::string();
    });
    cl.Add("--frames", 1, "N", "quit after N frames", [this](const auto& a) {
        int n = 0;
        // Negative counts are refused, which leaves them free to mean "no limit" in the check at
        // the end of Frame.
        if (!ParseInt(a[0], &n) || n < 0) return std::string("expects a count >= 0, got ") + a[0];
        options_.frames = n;
        return std::string();
    });
    cl.Add("--script", 1, "FILE", "play the commands of FILE (see zentrix-crumbix(6))",
           [this](const auto& a) {
               options_.script = a[0];
               return std::string();
           });
    cl.Add("--screenshot", 1, "FILE", "write the last frame as PNG when quitting", [this](const auto& a) {
        options_.screenshot = a[0];
        return std::string();
    });
}

int App::Main(int argc, char** argv) {
    std::string error;
    if (!commandLine_.Parse(argc, argv, &error)) {
        std::fprintf(stderr, "zentrix-crumbix: %s\n", error.c_str());
        return 2;
    }
    if (showHelp_) {
        std::printf("%s", commandLine_.Usage("zentrix-crumbix").c_str());
        return 0;
    }
    if (showVersion_) {
        std::printf("zentrix-crumbix %s (%s)\n", ZC_VERSION, ZC_APP_ID);
        return 0;
    }
    if (command_) return command_();
    if (!Init(options_)) {
        exitCode_ = 1;
        if (!options_.headless && !fatal_.empty() &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zentrix Crumbix", fatal_.c_str(), nullptr) != 0)
            Log::Warning(std::string("App: cannot show a message box: ") + SDL_GetError());
        Shutdown();
        return exitCode_;
    }
    const int code = Run();
    Shutdown();
    return code;
}

std::string App::DataFolder() const {
    return options_.dataDir.empty() ? DataDir::Default().string() : options_.dataDir;
}

// Logs the message and keeps the first one for the message box, since later failures tend to
// follow from it. The result is false each time, so Init can report and fail in a single return
// statement.
bool App::Fatal(const std::string& message) {
    Log::Error("App: " + message);
    if (fatal_.empty()) fatal_ = message;
    return false;
}

bool App::Init(const AppOptions& options) {
    options_ = options;
    quit_ = false;
    exitCode_ = 0;
    frame_ = 0;
    fatal_.clear();
    dataDir_ = DataFolder();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec || !std::filesystem::is_directory(dataDir_, ec))
        return Fatal(Cat("The data folder ", dataDir_, " cannot be created (",
                         ec ? ec.message() : std::string("a file of that name is in the way"),
                         "). Free it or choose another with --data-dir."));
    // Before anything is written there, not even the log: a second copy must leave the first
    // one's files alone.
    std::string running;
    if (!DataDir::Lock(dataDir_, &running)) return Fatal(running);
    DataDir::Set(dataDir_);
    Log::OpenFile(dataDir_ + "/logs/zentrix-crumbix.log");
    Log::Info(
        Cat("zentrix-crumbix ", ZC_VERSION, options_.headless ? " (headless)" : "", ", data in ", dataDir_));
    // Headless runs start no display or sound server, so nothing forks: workers may start at once.
    if (options_.headless) logReady_.Raise();

    if (options_.headless) {
        // No window and no audio device; the renderer draws into memory.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return Fatal(std::string("SDL_Init failed: ") + SDL_GetError());
        sdlStarted_ = true;
        clock_.UseFixedStep(options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0);
        const int w = options_.windowWidth > 0 ? options_.windowWidth : Screen::kDesignWidth;
        const int h = options_.windowHeight > 0 ? options_.windowHeight : Screen::kDesignHeight;
        if (!Graphics::Get().InitHeadless(w, h)) return false;
    } else {
        WindowState::PrepareVideo();
        DisplayGuard::Install();
        // A click on the window while another one has the focus still presses what is under it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return Fatal(std::string("The display cannot be used (SDL_Init failed: ") + SDL_GetError() +
                         ").");
        sdlStarted_ = true;
        clock_.UseRealTime();
        // The window comes back where and how the player left it.
        windowState_ = std::make_unique<WindowState>(DataDir::File("window.json"));
        const WindowPlacement placement = windowState_->Initial(options_.windowWidth, options_.windowHeight);
        if (!Graphics::Get().InitWindow(placement, "Zentrix Crumbix", options_.vsync, options_.renderer))
            return Fatal("The game window cannot be opened; the log has the details.");
        windowState_->Follow(Graphics::Get().window(), placement);
    }
    Device::SetHeadless(options_.headless);
#ifdef __EMSCRIPTEN__
    // The web edition is single-threaded: scenes are prepared on the main thread.
    SceneManager::SetInlinePreparation(true);
#else
    SceneManager::SetInlinePreparation(options_.headless);
#endif
    Activity::AllowAmbientRest(!options_.headless && options_.script.empty());
    if (!PlayerPrefs::Open(DataDir::File("settings.db").string()))
        Log::Error("App: progress is kept in memory until the store can be written (" +
                   PlayerPrefs::SaveProblem() + "); the game retries");
    // A window opens its sound device at the first sound, after the first frame is shown.
    if (options_.headless)
        Audio::Init(true);
    else
        Audio::InitOnDemand();
    // Only now may a window's workers start: video start-up can fork a helper (the D-Bus session
    // bus launcher), and a child forked while another thread allocates can deadlock before it
    // runs the helper, holding up the start for good.
    if (!options_.headless) logReady_.Raise();
    if (!servicesHooked_) {
        servicesHooked_ = true;
        // Web replies arrive before the game's Update; a quit asked by the game ends the loop.
        World::Get().OnPreUpdate().Add([this] {
            WebClient::Main().Poll();
            PlayerPrefs::RetryIfFailing();
            // An idle window still comes back to retry, so freed space is used without input.
            if (!PlayerPrefs::SaveProblem().empty()) Activity::WakeIn(PlayerPrefs::kRetrySeconds);
            if (WebClient::Main().PendingCount() > 0) Activity::WakeIn(1.0 / 60.0);  // replies need polling
            if (Device::QuitRequested()) Quit(exitCode_);
        });
    }
    const int imgFlags = IMG_INIT_PNG;
    if ((IMG_Init(imgFlags) & imgFlags) != imgFlags)
        Log::Warning(std::string("App: PNG support: ") + IMG_GetError());

    if (!options_.script.empty()) {
        script_ = std::make_unique<ScriptRunner>();
        if (!script_->LoadFile(options_.script)) return false;
    }
    initialised_ = true;
    started_.Raise();

    const int scene = ResolveScene();
    if (scene < 0) return false;
    if (SceneManager::Has(scene)) {
        SceneManager::LoadSceneNow(scene);
    } else if (SceneManager::SceneCount() > 0) {
        return Fatal(Cat("There is no scene ", scene, "."));
    }
    return true;
}

// Answers the build index to start in, 0 when no scene was asked for, or a negative number after
// logging that it does not exist.
int App::ResolveScene() const {
    if (options_.scene.empty()) return 0;
    int index = 0;
    // A number is tried first, so "2" means build index 2 even if a scene bears that name; text
    // that does not parse is looked up as a name.
    if (ParseInt(options_.scene, &index)) {
        if (!SceneManager::Has(index)) {
            Log::Error(Cat("App: --scene ", index, ": no such scene"));
            return -1;
        }
        return index;
    }
    index = SceneManager::IndexOf(options_.scene);
    if (index < 0) Log::Error("App: --scene " + options_.scene + ": no such scene");
    return index;
}

// Drains the SDL queue into Input, pause and window handling. The result is true if any event
// arrived, even one that is ignored below, and Frame then does not go idle.
bool App::PumpEvents() {
    SDL_Event e;
    Graphics& g = Graphics::Get();
    bool any = false;
    while (SDL_PollEvent(&e)) {
        any = true;
        Activity::Stir(Time::unscaledTime());
        switch (e.type) {
            case SDL_QUIT:
                Quit(0);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Going to the background and losing focus can both arrive for one switch;
                // SetPaused ignores the repeat, so the game hears of it once.
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) g.RefreshSize();
                if (windowState_) windowState_->OnWindowEvent();
                // Whatever the window went through, it may no longer show the last frame.
                g.Invalidate();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                g.Invalidate();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
                // SDL counts y down from the top in window units, the game counts up from the
                // bottom in pixels. With a scale of 2 and a height of 1600 pixels, the event (50,
                // 100) becomes (100, 1400).
                const Vec2 p{x * g.pixelScale(), g.pixelHeight() - y * g.pixelScale()};
                if (e.type == SDL_MOUSEMOTION)
                    Input::InjectPointerMove(p);
                else if (e.button.button != SDL_BUTTON_LEFT)
                    break;
                else if (e.type == SDL_MOUSEBUTTONDOWN)
                    Input::InjectPointerDown(p);
                else
                    Input::InjectPointerUp(p);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Smooth wheels and touchpads report fractions; flipped wheels turn the other way.
                float notches = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0) Input::InjectScroll(notches);
                break;
            }
            case SDL_KEYDOWN:
                // The shortcut is consumed here and never reaches Input as a key. Repeats are
                // swallowed as well, or holding the keys would flip the window back and forth.
                if (WindowState::IsFullscreenShortcut(e.key.keysym.sym, e.key.keysym.mod)) {
                    if (!e.key.repeat) g.ToggleFullscreen();
                    break;
                }
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        Input::InjectKeyDown(KeyCode::Escape);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        Input::InjectKeyDown(KeyCode::Return);
                        break;
                    case SDLK_BACKSPACE:
                        Input::InjectKeyDown(KeyCode::Backspace);
                        break;
                    case SDLK_DELETE:
                        Input::InjectKeyDown(KeyCode::Delete);
                        break;
                    case SDLK_LEFT:
                        Input::InjectKeyDown(KeyCode::Left);
                        break;
                    case SDLK_RIGHT:
                        Input::InjectKeyDown(KeyCode::Right);
                        break;
                    case SDLK_HOME:
                        Input::InjectKeyDown(KeyCode::Home);
                        break;
                    case SDLK_END:
                        Input::InjectKeyDown(KeyCode::End);
                        break;
                    case SDLK_TAB:
                        Input::InjectKeyDown(KeyCode::Tab);
                        break;
                    case SDLK_SPACE:
                        Input::InjectKeyDown(KeyCode::Space);
                        break;
                    case SDLK_F12:
                        Input::InjectKeyDown(KeyCode::F12);
                        break;
                    case SDLK_UP:
                        Input::InjectKeyDown(KeyCode::Up);
                        break;
                    case SDLK_DOWN:
                        Input::InjectKeyDown(KeyCode::Down);
                        break;
                    case SDLK_PAGEUP:
                        Input::InjectKeyDown(KeyCode::PageUp);
                        break;
                    case SDLK_PAGEDOWN:
                        Input::InjectKeyDown(KeyCode::PageDown);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_TEXTINPUT:
                // Typed characters arrive as UTF-8 text in events of their own, so one press of
                // Space can yield both a key and a text input.
                Input::InjectText(e.text.text);
                break;
            case SDL_SYSWMEVENT:
                DisplayGuard::OnSystemEvent(e);
                break;
            default:
                break;
        }
    }
    // Closed from outside is a close like any other; a lost X server is an error.
    if (DisplayGuard::DisplayLost())
        Quit(1);
    else if (DisplayGuard::WindowLost())
        Quit(0);
    return any;
}

void App::Frame() {
    Activity::Reset();
    const bool input = PumpEvents();
    if (script_) {
        script_->Tick();
        if (script_->failed()) {
            Quit(1);
            return;
        }
        if (script_->finished() && !quit_) Quit(0);
    }
    World& world = World::Get();
    world.Update(clock_.NextDelta(Clock::kMaxDelta + slept_));
    slept_ = 0;
    Camera* cam = Camera::main();
    Graphics::Get().DrawFrame(cam ? cam->backgroundColor : Color::Hex(0x101522));
    world.EndFrame();
    Input::EndFrame();
    ++frame_;
    if (options_.frames >= 0 && frame_ >= options_.frames) Quit(exitCode_);
    if (frame_ == 1 && !quit_) Audio::AllowDevice();
    // A frame that showed something new, took input or left something moving is followed at once;
    // otherwise nothing will change before the next event or scheduled wake-up.
    idle_ = !options_.headless && !script_ && !input && !Activity::awake() && !Graphics::Get().presented();
    // ZC_WAKE_TRACE=1 prints why each frame in a window was followed at once: input, a new picture,
    // or the source line that kept it awake (an idle window that keeps drawing starts here).
    if (static const bool trace = SDL_getenv("ZC_WAKE_TRACE") != nullptr; trace && !options_.headless) {
        const auto& a = Activity::awakeBy();
        const auto& w = Activity::wakeBy();
        std::fprintf(stderr, "frame %llu input=%d presented=%d awake=%s:%u wake in %.3f s (%s:%u)\n",
                     static_cast<unsigned long long>(frame_), input, Graphics::Get().presented(),
                     Activity::awake() ? a.file_name() : "-", Activity::awake() ? a.line() : 0,
                     Activity::wakeIn(), w.file_name(), w.line());
    }
}

// Waits out the rest of the frame, counted from frameBegin so that the work already done is
// deducted. An idle window sleeps until an event or the next wake-up, a busy one up to the frame
// cap, and a headless run not at all.
void App::Pace(uint64_t frameBegin) {
    if (options_.headless) return;
    const double spent =
        double(SDL_GetPerformanceCounter() - frameBegin) / double(SDL_GetPerformanceFrequency());
    if (idle_) {
        // Components that poll in Update still get a frame now and then (kIdlePoll); anything that
        // changes then is drawn and brings back the normal pace.
        const double wait = std::min(Activity::wakeIn(), kIdlePoll) - spent;
        if (wait > 0) {
            // This is the planned length, not the measured one: an event may end the wait sooner.
            slept_ = wait;
            // With a null pointer SDL leaves the event in the queue for PumpEvents. Rounding up
            // keeps a wait of 0.4 ms from becoming 0, which would return at once and spin until
            // the wake-up is due.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
        }
        return;
    }
    if (options_.frameCap > 0) {
        // Vsync normally paces us; the cap keeps a window without vsync (or a frame that presented
        // nothing) from spinning.
        const double budget = 1.0 / options_.frameCap;
        // Rounds down, so the delay itself asks for no more than the budget: at a cap of 60 with 4
        // ms spent, 12.67 ms remain and 12 are requested.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
}

int App::Run() {
#ifdef __EMSCRIPTEN__
    // The web build leaves here, so the loop and the screenshot below belong to the other builds.
    return RunInBrowser();
#endif
    while (!quit_) {
        const uint64_t begin = SDL_GetPerformanceCounter();
        Frame();
        // Skipped once a quit was asked for, so that an idle sleep cannot hold up the exit.
        if (!quit_) Pace(begin);
    }
    // Taken while the graphics are still up, before Main calls Shutdown. A failed write turns a
    // status of 0 into 1 but leaves an earlier error code alone.
    if (!options_.screenshot.empty() && !Graphics::Get().SaveScreenshot(options_.screenshot) &&
        exitCode_ == 0)
        exitCode_ = 1;
    return exitCode_;
}

// Acts only on a change. The world hears of it before the save, so values that components store
// while pausing are included.
void App::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Audio::SetPaused(paused);
    World::Get().SendApplicationPause(paused);
    // The game flushes on pause too; flushing here as well costs little and covers every screen.
    PlayerPrefs::Save();
}

void App::Quit(int exitCode) {
    // The first call sets the code and later ones replace it only with an error: Quit(0) then
    // Quit(1) ends with 1, and Quit(1) then Quit(0) also stays at 1.
    if (!quit_ || exitCode != 0) exitCode_ = exitCode;
    quit_ = true;
}

// Takes things down in dependency order and must also work after an Init that failed early, hence
// the checks on what was really started.
void App::Shutdown() {
    if (initialised_) quitting_.Raise();
    // Clearing the world destroys its objects while settings, audio and graphics are still up, so
    // OnDisable and OnDestroy can use them.
    World::Get().Clear();
    script_.reset();
    PlayerPrefs::Close();
    Audio::Shutdown();
    if (windowState_) {
        // The placement is saved before Graphics::Shutdown, while the window still exists, and
        // before the data folder is unlocked.
        windowState_->Save();
        windowState_.reset();
    }
    Graphics::Get().Shutdown();
    if (sdlStarted_) {
        IMG_Quit();
        // SDL_Quit would destroy the lost window after all (see Graphics::Shutdown).
        if (!DisplayGuard::WindowLost()) SDL_Quit();
    }
    sdlStarted_ = false;
    initialised_ = false;
    Log::Info(Cat("zentrix-crumbix stopped (status ", exitCode_, ")"));
    Log::CloseFile();
    // Released last, once settings, window placement and log are written, so that another copy
    // cannot take over the folder while this one still uses it.
    DataDir::Unlock();
}

}  // namespace engine
