#pragma once
#include "engine/core/Fadeable.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Fades, disables and lets input through a whole subtree. Nested groups multiply unless
// ignoreParentGroups.
class CanvasGroup : public UIBehaviour, public Fadeable {
  public:
    float alpha = 1;
    bool interactable = true;    // buttons and fields below ignore presses when false
    bool blocksRaycasts = true;  // false: presses pass through the subtree to what lies below
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    // Whether everything from `t` up allows interaction (enabled groups only).
    static bool AllowsInteraction(const class Transform* t);
};

// Clips the drawing (and the hits) of its children to its rect (the axis-aligned pixel box of it).
class RectMask2D : public UIBehaviour {};

}  // namespace engine
