/*
 * Builds the bar across the top of a screen and hands its parts to a Header component, which makes
 * them work. The component's references, scene index and services are set before its OnInit is
 * called, so anything new that it needs must be assigned ahead of that call.
 */
#include "content/HeaderTemplate.h"

#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/RubyFly.h"
#include "ui/Header.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
Button* Round(Transform* parent, const std::string& name, float x, float y, float size, const std::string& sprite) {
    RectTransform* rt = Node(name, parent, x, y, size, size);
    AddImage(rt, sprite)->preserveAspect = true;
    return rt->gameObject()->AddComponent<Button>();
}
}  // namespace

GameObject* BuildHeader(Transform* canvas, int sceneIndex, core::GameServices& services) {
    RectTransform* bar = Node("Header", canvas, 360, 64, 720, 128);
    // Index -1 gets the pause icon, every other index the back arrow.
    Button* back = Round(bar, "BackButton", 62, 62, 92, sceneIndex == -1 ? "ui/icon_pause.svg" : "ui/icon_back.svg");

    RectTransform* coins = Node("Coins", bar, 590, 64, 210, 72);
    AddImage(coins, "ui/button_blue.svg", {44, 40, 44, 40});
    RectTransform* light = Node("Light", coins, 32, 32, 124, 124);
    Image* rays = AddImage(light, "game/light_rays.svg");
    rays->color = Color(1, 0.95f, 0.7f, 0.45f);
    // The rays are decoration and taller than the counter (124 against 72), so they must not catch
    // presses.
    rays->raycastTarget = false;
    RectTransform* icon = Node("CoinIcon", coins, 32, 32, 60, 60);
    AddImage(icon, "game/coin.svg")->preserveAspect = true;
    // The tag is RubyFly's own constant, so both sides keep using the same one.
    icon->gameObject()->SetTag(::ui::RubyFly::kTargetTag);
    Text* count = Label(coins, "CoinText", 114, 30, 112, 52, "0", kTitleFont, 34, Color::White());
    count->shadowColor = Color(0.05f, 0.1f, 0.3f, 0.45f);
    // A long balance stays on one line instead of breaking inside the 112 wide label.
    count->wrap = false;
    Button* add = Round(coins, "AddButton", 196, 36, 56, "ui/icon_plus.svg");

    auto* header = bar->gameObject()->AddComponent<::ui::Header>();
    header->back = back->gameObject();
    header->rubytext = count->gameObject();
    header->addbtn = add->gameObject();
    header->open_light = light->gameObject();
    header->sceneIndex = sceneIndex;
    header->services = &services;
    header->OnInit();
    return bar->gameObject();
}

}  // namespace content
