#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The board's item templates: "Cell" (hidden slot, shown tile with its letter) and "LineWord".
// Registering again replaces them.
void RegisterBoardTemplates();

// The board area: a RectTransform of `sizeDesignPx`, centred on its parent's anchor point, with
// nothing on it (the scene wrapper attaches WordRegion).
engine::GameObject* BuildBoard(engine::Transform* parent, engine::Vec2 sizeDesignPx);

// The praise banner, resting invisible, with its Compliment and animator attached.
engine::GameObject* BuildCompliment(engine::Transform* parent);

// The layer flying letters travel in, stretched over the canvas and drawn after its other
// children: build it after the scene's content (hand it to SceneTemplateHolder::textFlyTransform).
engine::GameObject* BuildFlyLayer(engine::Transform* canvas);

}  // namespace content
