// The web edition's frame loop: the browser calls a frame on each animation frame instead of our
// loop pacing itself. An idle game (nothing moving, no input, no wake-up due) skips frames until an
// event arrives or its next wake-up, as the desktop's idle sleep does.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/InputDriver.h"
#include "engine/platform/ScriptRunner.h"

namespace engine {
namespace {
double gLastFrame = 0;  // ms, emscripten_get_now
bool gStopped = false;
double gWorstFrameMs = 0;  // the longest frame since the last probe
}  // namespace

void BrowserFrame(void* raw) {
    App& app = *static_cast<App*>(raw);
    if (gStopped) return;
    const double now = emscripten_get_now();
    if (app.idle_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        const double wait = 1000.0 * std::min(Activity::wakeIn(), App::kIdlePoll);
        if (now - gLastFrame < wait) return;
    }
    gLastFrame = now;
    app.Frame();
    gWorstFrameMs = std::max(gWorstFrameMs, emscripten_get_now() - now);
    if (app.quit_) {
        gStopped = true;
        emscripten_cancel_main_loop();
        app.Shutdown();
        Log::Info("App: the game ended; reload the page to play again");
    }
}

int App::RunInBrowser() {
    // 0: the browser's animation-frame rate; simulate an endless loop so Main never goes on to shut down.
    emscripten_set_main_loop_arg(&BrowserFrame, this, 0, 1);
    return exitCode_;
}

}  // namespace engine

// What a test in the browser reads of the game: the scripted-play dump (scene, dialogs, texts the
// game adds) and how output pixels map to the page's CSS pixels. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zc_probe() {
    static std::string text;
    nlohmann::json j = nlohmann::json::parse(engine::ScriptRunner::Dump(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) j = nlohmann::json::object();
    const engine::Graphics& g = engine::Graphics::Get();
    j["pixelScale"] = g.pixelScale();
    j["pixelWidth"] = g.pixelWidth();
    j["pixelHeight"] = g.pixelHeight();
    j["worstFrameMs"] = engine::gWorstFrameMs;
    engine::gWorstFrameMs = 0;
    text = j.dump();
    return text.c_str();
}

// Where an active object of that name is, in the page's CSS pixels ("" when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zc_locate(const char* name) {
    static std::string text;
    text.clear();
    engine::GameObject* go = name ? engine::GameObject::Find(name) : nullptr;
    if (!go) return text.c_str();
    const engine::Graphics& g = engine::Graphics::Get();
    const engine::Vec2 p = engine::InputDriver::ObjectToScreen(go);
    const float scale = g.pixelScale() > 0 ? g.pixelScale() : 1.0f;
    text = nlohmann::json{{"x", p.x / scale}, {"y", (float(g.pixelHeight()) - p.y) / scale}}.dump();
    return text.c_str();
}

// The page calls this when it is hidden or shown again: a hidden page gets no frames (and may be
// discarded), so the pause, the settings' flush and the copy to IndexedDB happen right here.
extern "C" EMSCRIPTEN_KEEPALIVE void zc_page_visibility(int visible) {
    engine::App::Get().SetPaused(visible == 0);
    engine::Graphics::Get().Invalidate();
}
