#include "content/SceneShell.h"

#include "content/Theme.h"
#include "content/UiBuild.h"
#include "content/WideLayout.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CCamera.h"

namespace content {
using namespace engine;
using namespace content::ui;

SceneShell BuildSceneShell(const char* canvasName, SceneShellOptions options) {
    SceneShell shell;
    shell.cameraObject = CreateObject("Main Camera");
    shell.camera = shell.cameraObject->AddComponent<Camera>();
    shell.camera->backgroundColor = theme::kNight;
    shell.cameraObject->AddComponent<presentation::UICamera>();

    GameObject* canvasGo = CreateObject<RectTransform>(canvasName);
    canvasGo->AddComponent<Canvas>();
    shell.canvas = static_cast<RectTransform*>(canvasGo->transform());
    if (options.designSize) shell.canvas->SetSizeDelta({720, 1280});
    if (options.wideLayout) shell.wide = wide::Install(shell.cameraObject, shell.canvas);
    return shell;
}

RectTransform* AddNightBackground(const SceneShell& shell) {
    RectTransform* background = Node("Background", shell.canvas, 360, 640, 720 * 1.25f, 1280 * 1.25f);
    AddImage(background, "game/background.svg");
    if (shell.wide) wide::Background(*shell.wide, background);
    return background;
}

}  // namespace content
