/*
 * Turns the manager's open and close events into a fade of one image's alpha. Awake records the
 * alpha to aim for, Start subscribes, and both events and scene loads go through SetOn. A new fade
 * starts from the current alpha, so reversing halfway does not jump.
 */
#include "ui/PanelOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "tween/Tween.h"
#include "ui/PanelManager.h"

namespace ui {
using namespace engine;

void PanelOverlay::Awake() {
    overlay = GetComponent<Image>();
    Image* img = overlay.Get();
    if (!img) {
        Log::Warning("PanelOverlay: no image on " + gameObject()->name());
        return;
    }
    dim_ = img->color.a;
    // Zeroed only after `dim_` has saved it, since the first fade starts from this value.
    img->color.a = 0;
    img->raycastTarget = false;
    img->SetEnabled(false);
    // The old scene's dialogs are gone with it.
    SceneManager::sceneLoaded().Add(this, [this](int, const std::string&) {
        if (isActiveAndEnabled()) SetOn(false, true);
    });
}

void PanelOverlay::Start() {
    PanelManager* manager = this->manager.Get();
    if (!manager) {
        Log::Warning("PanelOverlay: no dialog manager to follow");
        return;
    }
    manager->onDialogsOpened.Add(this, [this] { SetOn(true); });
    manager->onDialogsClosed.Add(this, [this] { SetOn(false); });
    // A dialog opened before this subscription raised its event unheard, so catch up without a
    // fade.
    if (manager->IsDialogShowing()) SetOn(true, true);
}

void PanelOverlay::SetOn(bool on, bool instant) {
    Image* img = overlay.Get();
    if (!img) return;
    const bool changed = on != on_;
    on_ = on;
    img->raycastTarget = on;
    if (on) img->SetEnabled(true);
    // A second dialog opening leaves a running fade alone; an instant call passes even when
    // unchanged, cutting a fade-out short after a scene load.
    if (!changed && !instant) return;
    tween::Kill(this);
    const float target = on ? dim_ : 0.0f;
    if (instant) {
        img->color.a = target;
        img->SetEnabled(on);
        return;
    }
    tween::ValueTo(this, img->color.a, target, kFadeSeconds, [this](float a) {
        if (Image* i = overlay.Get()) i->color.a = a;
    }).OnComplete([this, on] {
        if (Image* i = overlay.Get(); i && !on) i->SetEnabled(false);
    });
}

}  // namespace ui
