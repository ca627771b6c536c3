#include "ui/ScreenHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "presentation/Timer.h"
#include "ui/Utils.h"

namespace ui {
using namespace engine;
using presentation::Timer;

void ScreenHelper::Awake() {
    if (!image) image = GetComponent<Image>();
    if (!anim) anim = GetComponent<Animator>();
    if (!image || !anim) Log::Warning("ScreenHelper: the fader needs an image and an animator on " + gameObject()->name());
    if (Image* img = image.Get()) img->SetEnabled(false);
    SceneManager::sceneLoaded().Add(this, [this](int, const std::string&) {
        if (!isActiveAndEnabled()) return;
        if (Animator* a = anim.Get(); a && a->IsInState("ScreenFader_Out")) FadeIn();
    });
}


bool ScreenHelper::IsCovering() const {
    const Image* img = image.Get();
    return img && img->enabled();
}

void ScreenHelper::FadeOut(std::function<void()> onComplete) {
    ++fade_;
    if (Animator* a = anim.Get()) a->SetTrigger("fade_out");
    if (Image* img = image.Get()) img->SetEnabled(true);
    Timer::Schedule(this, DURATION, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void ScreenHelper::FadeIn(std::function<void()> onComplete) {
    const uint64_t fade = ++fade_;
    if (Animator* a = anim.Get()) a->SetTrigger("fade_in");
    Timer::Schedule(this, DURATION, [this, fade, done = std::move(onComplete)] {
        // If FadeIn takes number 1 and a FadeOut then makes it 2, this timer sees 1 against 2 and
        // leaves the image on. The callback still runs.
        if (Image* img = image.Get(); img && fade == fade_) img->SetEnabled(false);
        if (done) done();
    });
}

void ScreenHelper::GotoScene(int sceneIndex) {
    FadeOut([sceneIndex] { SceneManager::LoadScene(sceneIndex); });
}

void FadedScenes::LoadScene(int sceneIndex, bool fade) {
    if (!SceneManager::Has(sceneIndex)) {
        Log::Error(Cat("LoadScene: there is no scene ", sceneIndex));
        return;
    }
    if (!fade) return SceneManager::LoadScene(sceneIndex);
    if (ScreenHelper* fader = fader_.Get()) return fader->GotoScene(sceneIndex);
    Log::Warning(Cat("LoadScene: no screen fader; scene ", sceneIndex, " loads without the fade"));
    SceneManager::LoadScene(sceneIndex);
}

}  // namespace ui
