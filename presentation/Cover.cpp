#include "presentation/Cover.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CCamera.h"

namespace presentation {
using namespace engine;

namespace {
constexpr float kEpsilon = 0.0001f;

void Show(const Ref<RectTransform>& bar, bool shown) {
    if (RectTransform* t = bar.Get()) t->gameObject()->SetActive(shown);
}
}  // namespace

void Cover::Awake() {
    SceneManager::sceneLoaded().Add(this, [this](int, const std::string&) {
        if (isActiveAndEnabled()) Apply();
    });
}

void Cover::OnEnable() {
    if (started_) Apply();
}

void Cover::Start() {
    started_ = true;
    Apply();
}

void Cover::OnDisable() { Unsubscribe(); }

void Cover::Apply() {
    UpdateCover();
    // One subscription, moved when the UI camera changes: re-adding on every scene load would
    // pile up duplicate calls.
    UICamera* cam = UICamera::Current();
    if (cam == camera_.Get() && sizeHandle_ != 0) return;
    Unsubscribe();
    if (!cam) return;
    camera_ = cam;
    sizeHandle_ = cam->onScreenSizeChanged.Add(this, [this] { UpdateCover(); });
}

void Cover::Unsubscribe() {
    if (UICamera* cam = camera_.Get(); cam && sizeHandle_ != 0) cam->onScreenSizeChanged.Remove(sizeHandle_);
    camera_.Reset();
    sizeHandle_ = 0;
}

void Cover::UpdateCover() {
    const UICamera* cam = UICamera::Current();
    if (!cam) {
        Log::Warning("Cover: no UI camera; the bars stay as they are");
        return;
    }
    const float mx = (cam->virtualWidth - cam->GetWidth() * 200) * 0.5f;
    const float my = (cam->virtualHeight - cam->GetHeight() * 200) * 0.5f;
    const bool sides = mx > kEpsilon, ends = my > kEpsilon;
    Show(left, sides);
    Show(right, sides);
    Show(above, ends);
    Show(below, ends);

    // Bars are oversized to a fixed depth so that small resizes need no change, and never less
    // than the margin they cover (a very wide window has margins deeper than the fixed size).
    const float sideDepth = cam->landscape ? 400.0f : 800.0f;
    const float endDepth = cam->landscape ? 800.0f : 400.0f;
    if (RectTransform* l = left.Get()) {
        const float w = l->size().x < mx ? mx : std::max(mx, sideDepth);
        for (const auto& bar : {left, right}) {
            if (RectTransform* t = bar.Get())
                t->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
        }
    }
    if (RectTransform* a = above.Get()) {
        const float h = a->size().y < my ? my : std::max(my, endDepth);
        for (const auto& bar : {above, below}) {
            if (RectTransform* t = bar.Get()) t->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
        }
    }
}

}  // namespace presentation
