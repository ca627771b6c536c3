#include "progress/LoadingController.h"

#include <algorithm>
#include <cstdio>

#include "core/GameServices.h"
#include "core/Global.h"
#include "core/Progression.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FrameRateGuard.h"
#include "engine/services/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace progress {
using namespace engine;

void Slider::SetValue(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    if (Image* image = fill.Get()) {
        image->fillMethod = Image::FillMethod::Horizontal;
        image->fillAmount = value_;
    }
}

std::string LoadingController::BarText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(value * 100.0f));
    return std::string("LOADING:") + buf + "%";
}

void LoadingController::Start() {
    currentProgress = targetProgress = 0;
    if (Text* t = loadingBarText.Get()) t->text = "LOADING:0%";
    if (!slider.Get())
        if (GameObject* go = GameObject::Find("Slider")) slider = go->GetComponent<Slider>();
    SetBar(0);
    if (Text* t = versionText.Get()) {
        // Appended, not "v" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
        std::string version = "v";
        version += Device::Version();
        t->text = version;
    }
    if (GameObject* d = desc.Get()) d->SetActive(play && play->Cash() > 0);
    if (GameObject* a = alertPanel.Get()) a->SetActive(false);
    StartCoroutine(LoadingRoutine());
}

void LoadingController::OnDestroy() {
    // A load still held when the scene goes (the app quits) is let go, so its worker can finish.
    if (async && !async->isDone()) async->allowSceneActivation = false;
}

void LoadingController::SetBar(float value) {
    if (Slider* s = slider.Get()) s->SetValue(value);
}

namespace {
// Made outside the routine: a lambda's type in a routine's frame has no linkage.
std::function<bool()> IsLoaded(const core::Catalogue& catalogue) {
    return [&catalogue] { return catalogue.IsLoaded(); };
}
}  // namespace

Routine LoadingController::LoadingRoutine() {
    async = SceneManager::LoadSceneAsync(kHomeScene);
    if (!async) {
        Log::Error("LoadingController: the home scene could not be loaded");
        co_return;
    }
    async->allowSceneActivation = false;
    for (;;) {
        const float p = async->progress();
        const bool last = p >= 0.9f;
        targetProgress = last ? 100 : static_cast<int>(p * 100);
        const int before = currentProgress;
        co_await BarRoutine();
        if (last) break;
        if (currentProgress == before) co_await NextFrame();  // nothing new loaded: look again next frame
    }
    StartGame();
}

Routine LoadingController::BarRoutine() {
    while (currentProgress < targetProgress) {
        ++currentProgress;
        const float value = float(currentProgress) / 100.0f;
        SetBar(value);
        if (Text* t = loadingBarText.Get()) t->text = BarText(value);
        co_await WaitForEndOfFrame();
    }
}

void LoadingController::StartGame() { StartCoroutine(StartGameRoutine()); }

Routine LoadingController::StartGameRoutine() {
    if (async) async->allowSceneActivation = false;
    // The bar is full: the waits ahead draw nothing new, so the screen may have all its pixels
    // again, and the art the home screen shares with it is drawn at full size before it comes.
    if (auto* guard = GetComponent<FrameRateGuard>()) guard->SetEnabled(false);
    co_await WaitForSeconds(kWaitSeconds);
    if (!Device::IsNetworkReachable()) {
        Log::Warning("LoadingController: no network connection, waiting for a retry");
        if (GameObject* a = alertPanel.Get()) a->SetActive(true);
        co_return;
    }
    co_await WaitForSeconds(kWaitSeconds);
    // The bar needs no catalogue, so it may still be loading; the played position waits for it.
    // It starts at the furthest one (clamped to the catalogue as it is now), so the home screen's
    // play button goes on where the player left off.
    const core::Catalogue& levels = catalogue ? *catalogue : core::GameServices::Unwired().Catalogue();
    if (!levels.IsLoaded()) co_await WaitUntil(IsLoaded(levels));
    const core::LevelPosition furthest = core::Progression::ValidFurthest(levels);
    if (play) play->SetPlayed(furthest);
    else Log::Error("LoadingController: no play state; the played level is not set");
    if (async) async->allowSceneActivation = true;
}

void LoadingController::ReTry() {
    if (GameObject* a = alertPanel.Get()) a->SetActive(false);
    StartGame();
}

}  // namespace progress
