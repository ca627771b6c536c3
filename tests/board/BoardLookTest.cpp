#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/BoardLayout.h"
#include "content/BoardTemplates.h"
#include "core/Prefs.h"
#include "board/WordRegion.h"
#include "board/Compliment.h"
#include "board/LineWord.h"
#include "board/TextPreview.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/GameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
constexpr int kLookScene = 96;

// BuildLookScene returns nothing, so it passes the board to the test through this pointer. It is
// set anew whenever the scene is built.
board::WordRegion* lookBoard = nullptr;
board::Compliment* lookPraise = nullptr;

// The board as the game scene places it: 660 x 520 centred 340 px from the top, on the backdrop.
void BuildLookScene() {
    CreateObject("Main Camera")->AddComponent<Camera>();
    GameObject* canvasObject = CreateObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    GameObject* bg = CreateObject<RectTransform>("Background", canvas);
    static_cast<RectTransform*>(bg->transform())->Stretch();
    bg->AddComponent<Image>()->sprite = Sprite::Load("game/background.svg");

    content::RegisterBoardTemplates();
    GameObject* boardObject = content::BuildBoard(canvas, {core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight});
    auto* brt = static_cast<RectTransform*>(boardObject->transform());
    brt->SetAnchors({0.5f, 1}, {0.5f, 1});
    brt->SetAnchoredPosition({0, -340});
    GameObject* praise = content::BuildCompliment(canvas);
    auto* prt = static_cast<RectTransform*>(praise->transform());
    prt->SetAnchors({0.5f, 1}, {0.5f, 1});
    prt->SetAnchoredPosition({0, -340});

    // Letters fly in from where the word preview sits.
    GameObject* preview = CreateObject<RectTransform>("Preview", canvas);
    auto* vrt = static_cast<RectTransform*>(preview->transform());
    vrt->SetAnchors({0.5f, 1}, {0.5f, 1});
    vrt->SetAnchoredPosition({0, -700});
    auto* previewComponent = preview->AddComponent<board::TextPreview>();

    lookBoard = boardObject->AddComponent<board::WordRegion>();
    lookBoard->textPreview = previewComponent;
    lookBoard->flyLayer = content::BuildFlyLayer(canvas)->transform();
    lookPraise = praise->GetComponent<board::Compliment>();
    lookBoard->compliment = lookPraise;
}

// Falls back to the system's temporary folder when the variable is not set, so the test runs
// without any preparation.
std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("ZC_BOARD_SHOTS");
    const std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
    return (base / name).string();
}
}  // namespace

// Renders boards headless on the software renderer and writes PNGs to look at
// (ZC_BOARD_SHOTS=<folder> keeps them somewhere handy).
TEST(BoardLook, RendersBoards) {
    // The scene has to be registered before a GameDriver can open it by this name.
    SceneManager::Register(kLookScene, "board_look", BuildLookScene);
    struct Shot {
        const char* file;
        const char* answers;
        const char* progress;
        const char* found;
    };
    for (const Shot& s :
         {Shot{"board_8.png", "ARE|EAR|ERA|EARN|NEAR|RARE|EARNER|EARNED|",
               "100|000|000|0000|0000|0000|000000|000000", "EAR"},
          Shot{"board_12.png", "TOP|POT|OPT|STOP|SPOT|POST|POTS|TOPS|OPTS|STOPS|SPOTS|POSTS|", "", "SPOT"}}) {
        SCOPED_TRACE(s.file);
        // A new driver for each board, so the second does not start from the first one's scene.
        GameDriver driver("board_look");
        ASSERT_TRUE(driver.ok());
        core::Prefs::SetUnlockedChapter(0);
        core::Prefs::SetUnlockedSubChapter(0);
        core::Prefs::SetUnlockedLevel(0);
        // An empty text writes no record at all, which is how the second board starts; the first
        // starts with the A of ARE already revealed.
        if (*s.progress) core::Prefs::SetLevelProgress({s.progress});
        core::GameLevel level;
        level.answers = s.answers;
        ASSERT_NE(lookBoard, nullptr);
        lookBoard->Load(level);
        driver.Step(2);
        lookBoard->CheckAnswer(s.found);
        // Letters leave 0.1 s apart and fly for 0.2 s, so at 0.22 s the first has just landed, the
        // second is about halfway and the third has barely left.
        driver.StepSeconds(0.22);
        EXPECT_TRUE(Graphics::Get().SaveScreenshot(ShotPath(std::string("flight_") + s.file)));
        lookBoard->CheckAnswer(lookBoard->Lines()[2]->answer);
        lookBoard->CheckAnswer(lookBoard->Lines().back()->answer);  // the last line: praise
        driver.StepSeconds(0.5);
        EXPECT_TRUE(Graphics::Get().SaveScreenshot(ShotPath(s.file)));
        // Two seconds after the last answer nothing moves any more: the sixth letter of EARNED
        // starts at 0.5 s, flies for 0.2 s and pops for 0.3 s, which ends at about 1 s.
        driver.StepSeconds(1.5);
        EXPECT_TRUE(Graphics::Get().SaveScreenshot(ShotPath(std::string("settled_") + s.file)));
    }
}
