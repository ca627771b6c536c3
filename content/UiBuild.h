#pragma once
#include <string>

#include "content/Theme.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// Small builders that make screen code read like a layout.
namespace content::ui {

using theme::kBodyFont;
using theme::kLabelFont;
using theme::kTitleFont;

// A UI node placed by its centre, measured from the parent's top-left corner in design pixels (y down).
engine::RectTransform* Node(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);
// A node that fills its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
engine::Image* AddImage(engine::RectTransform* rt, const std::string& sprite, engine::SpriteBorder border = {});
engine::Text* AddText(engine::RectTransform* rt, const std::string& value, const std::string& font, float size,
                      engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Text* Label(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& value, const std::string& font, float size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace content::ui
