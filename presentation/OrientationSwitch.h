#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace presentation {

// Lays a screen out for the window's shape. Each node keeps the placement it was built with for a
// portrait window and takes the one its builder gave it for a wide window; crossing the threshold
// moves the same objects, so whatever the screen holds (a half-played level, a scrolled list) stays.
class OrientationSwitch : public engine::Component {
  public:
    // Wider than this (width over height) lays the screen out side by side.
    static constexpr float kWideAspect = 4.0f / 3.0f;
    // The design area of the wide layout, whole and unstretched in every wide window.
    static constexpr float kWideWidth = 1600, kWideHeight = 900;
    static bool IsWide(int width, int height) {
        return height > 0 && float(width) > kWideAspect * float(height);
    }

    struct Placement {
        engine::Vec2 position{};  // anchored position
        engine::Vec2 size{};      // size delta
        engine::Vec3 scale{1, 1, 1};
    };

    // Records the node's current placement as its portrait one and `wide` as its wide one; a later
    // call for the same node replaces its wide placement. A node destroyed since is skipped.
    void Add(engine::RectTransform* rt, const Placement& wide);
    // The wide placement is the portrait one moved by `offset` (anchored units, y up).
    void AddShift(engine::RectTransform* rt, engine::Vec2 offset);

    bool wide() const { return wide_; }
    // Raised after every switch (and once at the first frame) with whether the layout is now wide.
    engine::Event<bool> onChanged;

    void Start() override;
    void Update() override;
    // Places every node for the given shape now.
    void Apply(bool wide);

  private:
    struct Entry {
        engine::Ref<engine::RectTransform> node;
        Placement portrait, wide;
    };
    std::vector<Entry> entries_;
    bool wide_ = false;
    bool applied_ = false;
};

}  // namespace presentation

namespace presentation {

// Keeps a dialog within a wide window's height: its root canvas shrinks while the card (with a
// margin) is taller than what the window shows, and stays at design size otherwise. Portrait windows
// never change it.
class DialogFit : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> card;
    float margin = 72;  // design pixels above and below the card, room for its title ribbon
    void LateUpdate() override;
};

}  // namespace presentation

namespace presentation {

// Keeps background art covering the whole window while the screen is laid out wide, undistorted,
// its bottom edge (the horizon) at the window's foot. The node is a top-left anchored child of the
// wide canvas; portrait placements are left to the OrientationSwitch.
class WideCover : public engine::Component {
  public:
    float artAspect = 720.0f / 1280.0f;  // the art's width over its height
    float margin = 40;                   // design pixels beyond every edge of the window
    void LateUpdate() override;
};

}  // namespace presentation
