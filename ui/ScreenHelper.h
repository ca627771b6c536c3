#pragma once
#include <cstdint>
#include <functional>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace ui {

// The screen fader: a full-screen image whose animator fades it in before a scene switch
// ("fade_out", reaching "ScreenFader_Out") and out again after it ("fade_in"). While it covers the
// screen it also takes every press. Lives on the long-lived root object.
class ScreenHelper : public engine::Component {
  public:
    static constexpr float DURATION = 0.37f;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Animator> anim;

    // Takes the image and animator of its own object when none were given.
    void Awake() override;

    void FadeOut(std::function<void()> onComplete = {});
    // A later fade cancels the delayed clear of an earlier one, so the image never turns off
    // under a fade that has just begun.
    void FadeIn(std::function<void()> onComplete = {});
    // Fades out, then loads the scene without a fade; the fade-in follows the load.
    void GotoScene(int sceneIndex);
    bool IsCovering() const;

  private:
    uint64_t fade_ = 0;
};

// Scene changes behind this fader; without it (or without `fade`) the scene loads at once.
class FadedScenes final : public core::ISceneService {
  public:
    explicit FadedScenes(ScreenHelper* fader) : fader_(fader) {}
    void LoadScene(int sceneIndex, bool fade) override;

  private:
    engine::Ref<ScreenHelper> fader_;
};

}  // namespace ui
