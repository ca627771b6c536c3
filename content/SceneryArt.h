#pragma once
#include "core/Scenery.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace core {
class Catalogue;
}  // namespace core

namespace content {

// The scenery of chapter `chapter` (0-based) of the loaded catalogue; the night sky when the
// catalogue has no such chapter.
const core::Scenery& ChapterScenery(const core::Catalogue& catalogue, int chapter);

// The scene's backdrop in the chapter's scenery: taller than the design area so that tall screens
// see more sky, and the camera's clear colour set to its sky. Answers the backdrop's node.
engine::RectTransform* AddSceneryBackground(engine::Transform* canvas, const core::Catalogue& catalogue, int chapter,
                                           engine::Camera* camera);

// A strip of the chapter's art, `aspect` times as wide as it is tall, centred where its landscape
// stands: a sprite of its own, so only the strip is drawn and cached. Art whose outer tag cannot be
// cropped is logged and given whole.
engine::Sprite SceneryStrip(const core::Catalogue& catalogue, int chapter, float aspect);

}  // namespace content
