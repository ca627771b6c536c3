/*
 * Turns short calls into UI nodes. Node and Fill create and place a RectTransform, AddImage and
 * AddText put a component on an existing one, and Label chains Node and AddText. Each returns a
 * raw pointer to what it made, so callers can adjust it further.
 */
#include "content/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ReadingSize.h"

namespace content::ui {
using namespace engine;

RectTransform* Node(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = CreateObject<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Both anchors sit at the parent's top-left corner, so the size delta is the full size and a
    // resized parent doesn't stretch the node.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta({w, h});
    // The engine's y grows upwards, so a centre at y 640 becomes -640.
    rt->SetAnchoredPosition({x, -y});
    return rt;
}

RectTransform* Fill(const std::string& name, Transform* parent) {
    auto* rt = static_cast<RectTransform*>(CreateObject<RectTransform>(name, parent)->transform());
    rt->Stretch();
    return rt;
}

Image* AddImage(RectTransform* rt, const std::string& sprite, SpriteBorder border) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite).WithBorder(border);
    // A zero border scales the picture as a whole; any other border slices it, so the corners keep
    // their shape on plates of different sizes.
    img->type = border.IsZero() ? Image::Type::Simple : Image::Type::Sliced;
    return img;
}

Text* AddText(RectTransform* rt, const std::string& value, const std::string& font, float size, Color color,
              TextAnchor alignment) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = value;
    t->font = font;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    // Reading text (not titles, letters or button labels) follows the player's text size.
    if (font == kBodyFont) rt->gameObject()->AddComponent<::ui::ReadingSize>();
    return t;
}

Text* Label(Transform* parent, const std::string& name, float x, float y, float w, float h, const std::string& value,
            const std::string& font, float size, Color color, TextAnchor alignment) {
    return AddText(Node(name, parent, x, y, w, h), value, font, size, color, alignment);
}

}  // namespace content::ui
