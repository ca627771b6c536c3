#include "content/ShellScene.h"
#include "content/SceneShell.h"

#include "content/GameMaster.h"
#include "content/HeaderTemplate.h"
#include "content/Layers.h"
#include "content/UiBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
void BuildShellScene(core::GameServices& services) {
    EnsureGameMaster(services);
    const SceneShell shell = BuildSceneShell("ShellCanvas", {.wideLayout = false, .designSize = false});
    Transform* canvas = shell.canvas;
    AddNightBackground(shell);
    GameObject* header = BuildHeader(canvas, -1, services);
    RectTransform* plate = Node("LevelPlate", header->transform(), 360, 64, 200, 72);
    AddImage(plate, "ui/banner.svg", {56, 52, 56, 52});
    Text* level = Label(plate, "LevelText", 100, 32, 180, 56, "Lv 1", kTitleFont, 34, Color::White());
    level->shadowColor = Color(0.2f, 0.05f, 0.3f, 0.45f);
    // Where coins launched by scripts take off: the fly layer above the screen.
    GameObject* fly = CreateObject<RectTransform>("TextFly", canvas);
    static_cast<RectTransform*>(fly->transform())->Stretch();
    auto* flyCanvas = fly->AddComponent<Canvas>();
    flyCanvas->overrideSorting = true;
    flyCanvas->sortingLayerName = layers::kFly;
}
}  // namespace

void RegisterShellScene(core::GameServices& services) {
    SceneManager::Register(kShellSceneIndex, "shell", [&services] { BuildShellScene(services); });
}

}  // namespace content
