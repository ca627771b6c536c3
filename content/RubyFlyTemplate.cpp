#include "content/DialogTemplates.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/RubyFly.h"

namespace content {
using namespace engine;
using namespace content::ui;

// A flying coin: at scale 0.7 it matches the header's coin.
GameObject* BuildRubyFly(Transform* parent) {
    RectTransform* coin = Node("RubyFly", parent, 0, 0, 80, 80);
    AddImage(coin, "game/coin.svg")->raycastTarget = false;
    coin->gameObject()->AddComponent<::ui::RubyFly>();
    return coin->gameObject();
}

}  // namespace content
