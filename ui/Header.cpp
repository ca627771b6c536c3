/*
 * Equips the parts of a top bar with behaviours, once, in OnInit. The fields must be set before
 * that call, because their values are copied into the added components. Parts left empty are
 * skipped.
 */
#include "ui/Header.h"

#include "engine/core/GameObject.h"
#include "presentation/CRotate.h"
#include "presentation/TimerText.h"
#include "ui/GotoScene.h"
#include "ui/MoneyHelper.h"
#include "ui/OpenPanel.h"

namespace ui {
using namespace engine;

namespace {
void AddOffer(GameObject* button, core::DialogType type, core::DialogShow show, core::GameServices* services) {
    if (!button) return;
    auto* open = button->AddComponent<OpenPanel>();
    open->dialogType = type;
    open->dialogShow = show;
    open->services = services;
}
}  // namespace

void Header::OnInit() {
    if (GameObject* b = back.Get()) {
        // Only the scene variant listens for Escape; the pause variant reacts to clicks alone and
        // opens nothing while another dialog shows.
        if (sceneIndex == -1) {
            auto* open = b->AddComponent<OpenPanel>();
            open->dialogType = core::DialogType::Pause;
            open->dialogShow = core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
            open->services = services;
        } else {
            auto* go = b->AddComponent<GotoScene>();
            go->sceneIndex = sceneIndex;
            go->useScreenFader = true;
            go->useKeyCode = true;
            go->keyCode = KeyCode::Escape;
            go->services = services;
        }
    }
    // MoneyHelper reads `play` in Start, so it is set right after the component is added; without
    // services the counter logs an error and shows 0.
    for (const auto& counter : {rubytext, CandyText})
        if (GameObject* c = counter.Get()) c->AddComponent<MoneyHelper>()->play = services ? &services->Play() : nullptr;
    AddOffer(addbtn.Get(), dialogType, dialogShow, services);
    AddOffer(AddCandyBtn.Get(), dialogType, dialogShow, services);
    if (GameObject* light = open_light.Get()) light->AddComponent<presentation::CRotate>()->speed = -40;
    if (GameObject* clock = time.Get()) clock->AddComponent<presentation::TimerText>()->countUp = false;
}

}  // namespace ui
