#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "content/GameScene.h"
#include "core/GameState.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"
#include "ui/Zentrix_BaseDialog.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
// The level after the one just played: sub-chapters and chapters roll over, and after the last
// level of the catalogue the first comes again. Stands in until level progression exists.
void StepToNextLevel() {
    int w = core::GameState::currentWorld, s = core::GameState::currentSubWorld, l = core::GameState::currentLevel + 1;
    if (l >= core::Utils::GetNumLevels(w, s)) {
        l = 0;
        ++s;
        if (w < static_cast<int>(core::Global::Chapters.size()) &&
            s >= static_cast<int>(core::Global::Chapters[w].parts.size())) {
            s = 0;
            ++w;
        }
    }
    if (w >= static_cast<int>(core::Global::Chapters.size())) w = s = l = 0;
    core::GameState::currentWorld = w;
    core::GameState::currentSubWorld = s;
    core::GameState::currentLevel = l;
}
}  // namespace

// The card after a solved level until the level-complete dialog exists: it sits over the wheel
// so the whole solved board stays in view, and leads to the next level.
GameObject* BuildWinDialog(Transform*) {
    const float w = 560, h = 320;
    Frame f = MakeFrame("WinDialog", {360, 1000}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Level complete!");
    Text* detail = Label(card, "Detail", w / 2, 126, w - 80, 50, "Every word found.", kBodyFont, 28, theme::kCardMuted);
    Button* next = TextButton(card, "NextButton", w / 2, 226, 320, 100, "green", "Next level", 40);

    auto* holder = f.root->AddComponent<::ui::Zentrix_Dialog>();
    Setup(holder, f, core::DialogType::Win, title->gameObject(), detail->gameObject());
    ::ui::BasePanel* panel = holder->Create();
    // The card stays up under the fade; the new scene replaces it.
    next->onClick.Add(panel, [panel] {
        panel->PlayButton();
        StepToNextLevel();
        ::ui::Utils::LoadScene(kGameSceneIndex, true);
    });
    return f.root;
}

}  // namespace content
