#include "ShellFixture.h"
#include "content/HeaderTemplate.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/GotoScene.h"
#include "ui/OpenPanel.h"
#include "ui/Utils.h"

using namespace engine;
using core::DialogShow;
using core::DialogType;

namespace {
ui::ScreenHelper* ShellFader() {
    engine::GameObject* go = engine::GameObject::Find("ScreenFader");
    return go ? go->GetComponent<ui::ScreenHelper>() : nullptr;
}

ui::Toast* ShellToast() {
    engine::GameObject* go = engine::GameObject::Find("Toast");
    return go ? go->GetComponent<ui::Toast>() : nullptr;
}

// What the toast shows at a moment ("" between toasts).
std::string OnScreen() {
    const ui::Toast* t = ShellToast();
    return t->isShowing ? t->Current() : std::string();
}
}  // namespace

TEST_F(ShellTest, ToastsQueueAndKeepTheirOrder) {
    ui::Toast* toast = ShellToast();
    ASSERT_NE(toast, nullptr);
    toast->ShowMessage("one", 1.5f);
    toast->ShowMessage("two", 1.5f);
    toast->ShowMessage("three", 1.5f);
    EXPECT_EQ(toast->queue.size(), 2u);
    // Each holds the screen for its time plus 1 s of hiding.
    struct Sample {
        double at;
        const char* text;
    };
    double now = 0;
    for (const Sample s : {Sample{0.1, "one"}, Sample{2.4, "one"}, Sample{2.6, "two"}, Sample{4.9, "two"},
                           Sample{5.1, "three"}, Sample{7.6, ""}}) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(OnScreen(), s.text) << "at " << s.at;
    }
    // One asked while another hides waits for the hiding to end, then starts at once.
    toast->ShowMessage("four", 1.5f);
    Seconds(1.6);  // hiding "four"
    toast->ShowMessage("five", 1.5f);
    EXPECT_EQ(OnScreen(), "four");
    Seconds(1.0);
    EXPECT_EQ(OnScreen(), "five");
}

TEST_F(ShellTest, TheFaderCoversASceneSwitch) {
    ui::ScreenHelper* fader = ShellFader();
    ASSERT_NE(fader, nullptr);
    EXPECT_FALSE(fader->IsCovering());
    ui::Utils::LoadScene(services, 1, true);
    Frame();
    EXPECT_TRUE(fader->IsCovering());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the fade-out plays first";
    Seconds(0.37);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_TRUE(fader->IsCovering()) << "the new scene fades in";
    Seconds(0.4);
    EXPECT_FALSE(fader->IsCovering());

    // Without the fade the switch happens at the end of the frame and nothing covers it.
    ui::Utils::LoadScene(services, 0, false);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_FALSE(fader->IsCovering());
    // An unknown scene changes nothing, and the fader does not cover the screen for it.
    ui::Utils::LoadScene(services, 42, true);
    Frame();
    EXPECT_FALSE(fader->IsCovering());
}

TEST_F(ShellTest, TheHeaderBackButtonPausesOrGoesBackAndTheKeyWaitsForDialogs) {
    GameObject* canvas = CreateObject<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* pauseHeader = content::BuildHeader(canvas->transform(), -1, services);
    GameObject* backHeader = content::BuildHeader(canvas->transform(), 1, services);
    Frame();
    auto* open = FindIn(pauseHeader->transform(), "BackButton")->gameObject()->GetComponent<ui::OpenPanel>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->dialogType, DialogType::Pause);
    EXPECT_EQ(open->dialogShow, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    auto* go = FindIn(backHeader->transform(), "BackButton")->gameObject()->GetComponent<ui::GotoScene>();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->useKeyCode);
    EXPECT_EQ(go->sceneIndex, 1);

    open->OnButtonClick();
    EXPECT_TRUE(manager->IsDialogShowing(DialogType::Pause));
    // While a dialog is open, Escape closes it and goes nowhere else, whichever answers first.
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();
    Input::EndFrame();
    Seconds(0.5);
    EXPECT_FALSE(manager->IsDialogShowing());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();
    Input::EndFrame();
    Seconds(0.5);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

// Two requests in one frame are neither merged nor refused: both load, in request order, with or
// without the fade, and the fader clears after the last.
TEST_F(ShellTest, TwoSceneRequestsInOneFrameBothLoadInOrder) {
    std::vector<int> loaded;
    const auto handle =
        SceneManager::sceneLoaded().Add([&loaded](int index, const std::string&) { loaded.push_back(index); });
    for (const bool fade : {false, true}) {
        loaded.clear();
        ui::Utils::LoadScene(services, 1, fade);
        ui::Utils::LoadScene(services, 0, fade);
        Seconds(1.0);
        EXPECT_EQ(loaded, (std::vector<int>{1, 0})) << "fade " << fade;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
        EXPECT_FALSE(ShellFader()->IsCovering());
    }
    SceneManager::sceneLoaded().Remove(handle);
}
