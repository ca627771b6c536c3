#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class GameObject;
class Graphic;

// Sends the pointer to the UI: the top-most raycast target under it (reverse draw order) gets the
// press; handlers are looked up from there towards the root. A target without handlers (a
// full-screen overlay) still swallows the press. Runs once per frame before the updates.
class EventSystem {
  public:
    static EventSystem& Get();

    bool enabled = true;
    // Design pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10;

    // Reads Input and dispatches this frame's press, moves and release.
    void Process();
    // Raycast targets under a screen point (pixels, origin bottom-left), top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    GameObject* RaycastTop(Vec2 screen) const;
    // Whether the pointer is over a raycast target now (game input can ignore such presses).
    bool IsPointerOverUI() const;

    GameObject* currentSelected() const { return selected_.Get(); }
    // Moves keyboard focus; the previous selection gets OnDeselect. Null clears it.
    void SetSelected(GameObject* go);
    // Forgets the press in progress and the selection (scene changes, tests).
    void Reset();

    const PointerEventData& pointer() const { return data_; }

  private:
    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);
    // The wheel and the list keys go to the list under the pointer.
    void Scroll(Vec2 pos);
    GameObject* ListInSight() const;
    bool pressed_ = false;
    PointerEventData data_;
    Ref<GameObject> selected_;
};

}  // namespace engine
