#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace content {

// A stand-in screen until the real scenes exist: a title made of letter tiles that bob gently.
class PlaceholderView : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw();
    engine::Event<>::Handle drawHandle_ = 0;
};

// A tappable rectangle (world units, centred on its object) that loads a scene when released on.
class PlaceholderButton : public engine::Component {
public:
    engine::Vec2 halfSize{1.5f, 0.5f};
    int targetScene = 0;
    engine::Color color = engine::Color::Hex(0x51cf66);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Contains(engine::Vec2 screen) const;
    bool pressed_ = false;
    engine::Event<>::Handle drawHandle_ = 0;
};

void BuildPlaceholderScene();
void BuildPlaceholderSecondScene();

}  // namespace content
