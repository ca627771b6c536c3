#pragma once
#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/core/Affine.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

struct UIRenderArgs {
    Affine localToPixel;  // the graphic's rect space -> output pixels
    float alpha = 1;      // product of the canvas groups above
};

// Something a canvas draws inside its object's rect: images, texts, custom shapes. Drawn in
// hierarchy order after its parent; a hit on it (raycastTarget) blocks what lies below.
class Graphic : public UIBehaviour, public Fadeable {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    // A multiplier kept apart from color for press and disabled looks, so that a fade of color
    // and a button's feedback don't overwrite each other.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    virtual void Render(const UIRenderArgs& args) = 0;
    // A point in the rect's local space; images and texts answer their rect.
    virtual bool IsRaycastHit(Vec2 local) const;
    // The canvas this graphic belongs to (the nearest one above), or null.
    Canvas* canvas() const;

  protected:
    // color x state tint x group alpha.
    Color FinalColor(float groupAlpha) const;

  private:
    Color stateTint_ = Color::White();
};

}  // namespace engine
