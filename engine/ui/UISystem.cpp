/*
 * Install hangs the UI on the engine's own events, so nothing else has to call it each frame.
 * Input is handled before the world updates, and canvases are fitted and laid out just before
 * drawing, which lets layout see the changes made by that update.
 */
#include "engine/ui/UISystem.h"

#include <optional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
bool gInstalled = false;

// The walk ends at the first enabled root canvas on each branch, whatever its render mode, so
// canvases nested below it are not fitted separately.
void FitScreenCanvases(Transform* t, const Camera& cam) {
    GameObject* go = t->gameObject();
    if (go->IsDestroyPending() || !go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
        if (c->renderMode == Canvas::RenderMode::ScreenSpaceCamera) c->FitToCamera(cam);
        return;
    }
    for (Transform* child : t->children()) FitScreenCanvases(child, cam);
}
}  // namespace

void UISystem::Install() {
    if (gInstalled) return;
    gInstalled = true;
    RenderSystem::Get().Install();
    RenderSystem::Get().onBeforeDraw().Add([] { UpdateCanvases(); });
    World::Get().OnPreUpdate().Add([] { EventSystem::Get().Process(); });
    ScriptRunner::SetTextReader([](GameObject* go) -> std::optional<std::string> {
        // The order matters: an input field usually has Text children too, and its own value must
        // win over theirs.
        if (auto* field = go->GetComponent<InputField>()) return field->text();
        if (auto* text = go->GetComponent<Text>()) return text->text;
        if (auto* text = go->GetComponentInChildren<Text>()) return text->text;
        return std::nullopt;
    });
}

void UISystem::UpdateCanvases() {
    if (Camera* cam = Camera::main()) {
        const std::vector<Transform*> roots = World::Get().Roots();
        for (Transform* root : roots) FitScreenCanvases(root, *cam);
    }
    // Runs after fitting, so layout works with the new canvas sizes, and also runs when there is
    // no camera.
    LayoutRebuilder::RebuildAll();
}

}  // namespace engine
