/*
 * Assembles the title screen: a camera, a 720 by 1280 canvas with an oversized background, two
 * rows of letter tiles, a tagline and a Play button. The canvas is made before the artwork because
 * all of it hangs under the canvas. Once built, the screen moves through endless tweens, and the
 * Play object carries a GotoScene set to the game scene with the screen fader on.
 */
#include "content/TitleScene.h"

#include <string>

#include "content/GameScene.h"
#include "content/UiBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CCamera.h"
#include "tween/Tween.h"
#include "ui/GotoScene.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
// One letter tile of the title; the tiles bob gently, each a little after the one before.
void TitleTile(Transform* parent, int index, char letter, float x, float y, float size) {
    RectTransform* tile = Node(std::string("Tile") + letter, parent, x, y, size, size);
    AddImage(tile, "game/cell_shown.svg");
    Label(tile, "Letter", size / 2, size / 2 - 3, size, size, std::string(1, letter), kTitleFont, size * 0.62f,
          theme::kInk);
    tile->SetLocalRotation(index % 2 == 0 ? -4.0f : 4.0f);
    // The target is worked out from the position Node just set, so the tile swings between its
    // rest place and 10 units above it. The -1 loops without end; tile 6 starts 0.72 s after tile
    // 0.
    tween::LocalMoveTo(tile, tile->localPosition() + Vec3{0, 10, 0}, 0.9f)
        .SetEase(Ease::InOutQuad)
        .SetDelay(0.12f * float(index))
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetAmbient();
}
}  // namespace

void BuildTitleScene() {
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = theme::kNight;
    cam->AddComponent<presentation::UICamera>();

    GameObject* canvasGo = CreateObject<RectTransform>("TitleCanvas");
    canvasGo->AddComponent<Canvas>();
    static_cast<RectTransform*>(canvasGo->transform())->SetSizeDelta({720, 1280});
    Transform* canvas = canvasGo->transform();
    // At 900 by 1600 the art reaches 90 past the canvas at each side and 160 at top and bottom.
    AddImage(Node("Background", canvas, 360, 640, 720 * 1.25f, 1280 * 1.25f), "game/background.svg");

    const std::string first = "ZENTRIX", second = "CRUMBIX";
    const float size = 84, gap = 10;
    // Centres run from 78 to 642, even around 360. The 3 is the number of tiles left of the middle
    // one, so a word that isn't seven letters long would sit off centre.
    for (size_t i = 0; i < first.size(); ++i)
        TitleTile(canvas, int(i), first[i], 360 - 3 * (size + gap) + float(i) * (size + gap), 380, size);
    // Passing i + 1 gives each tile the opposite tilt and a later start than the one above it.
    for (size_t i = 0; i < second.size(); ++i)
        TitleTile(canvas, int(i + 1), second[i], 360 - 3 * (size + gap) + float(i) * (size + gap), 490, size);
    Text* tagline = Label(canvas, "Tagline", 360, 600, 600, 50, "Swipe letters, find every word", kLabelFont, 30,
                          theme::kLilac);
    tagline->shadowColor = Color(0, 0, 0, 0.35f);

    RectTransform* play = Node("PlayButton", canvas, 360, 860, 340, 120);
    AddImage(play, "ui/button_green.svg", {44, 40, 44, 40});
    Text* label = Label(play, "Label", 170, 52, 300, 90, "Play", kTitleFont, 56, Color::White());
    label->shadowColor = Color(0.1f, 0.3f, 0.1f, 0.4f);
    play->gameObject()->AddComponent<Button>();
    auto* go = play->gameObject()->AddComponent<::ui::GotoScene>();
    go->sceneIndex = kGameSceneIndex;
    go->useScreenFader = true;
    tween::ScaleTo(play, Vec3{1.05f, 1.05f, 1}, 0.8f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetAmbient();
}

}  // namespace content
