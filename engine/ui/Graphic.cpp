/*
 * Gives UI components their shared behaviour: installing the UI system on enable, the default rect
 * hit test, the final colour, and the climb through canvas groups that decides whether input is
 * allowed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIBehaviour::OnEnable() {
    UISystem::Install();
}

RectTransform* UIBehaviour::rectTransform() const {
    // Null when the object has a plain Transform, so callers must check.
    return dynamic_cast<RectTransform*>(transform());
}

bool Graphic::IsRaycastHit(Vec2 local) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * groupAlpha};
}

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    for (const Transform* p = t; p; p = p->parent()) {
        bool stop = false;
        for (CanvasGroup* g : p->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        // Acted on only after each group on this object was asked, so one that ignores its parents
        // can't hide a non-interactable one beside it.
        if (stop) return true;
    }
    return true;
}

}  // namespace engine
