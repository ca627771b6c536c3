#include <functional>

#include "ShellFixture.h"
#include "engine/core/Input.h"
#include "engine/services/Device.h"
#include "engine/ui/Text.h"
#include "ui/PausePanel.h"

using namespace engine;
using core::DialogShow;
using core::DialogType;

namespace {
constexpr DialogType A = DialogType::Pause, B = DialogType::Ok;
}

// A in front, then B opened in each mode: the stack, who stays visible, and the events.
TEST_F(ShellTest, EachShowModeAgainstAnOpenDialog) {
    struct Case {
        DialogShow mode;
        std::vector<DialogType> stack;  // front first
        bool aVisible, bVisible, aAlive;
        int opened, closed;  // closed: A was the last open dialog as it closed
    };
    const Case cases[] = {
        {DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, {A}, true, false, true, 1, 0},
        {DialogShow::REPLACE_CURRENT, {B}, false, true, false, 2, 1},
        {DialogShow::STACK, {B, A}, false, true, true, 2, 0},
        {DialogShow::OVER_CURRENT, {B, A}, true, true, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TearDown();
        SetUp();
        ui::BasePanel* a = Open(A, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        Ref<ui::BasePanel> aRef = a;
        Seconds(0.5);
        ui::BasePanel* b = manager->GetDialog(B);
        Ref<ui::BasePanel> bRef = b;
        const bool shown = manager->ShowDialog(b, c.mode);
        EXPECT_EQ(shown, c.mode != DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(closed, c.closed);
        EXPECT_TRUE(OverlayOn());
        Seconds(0.6);  // the replaced dialog's hide has played; a refused copy is gone
        EXPECT_EQ(Visible(aRef.Get()), c.aVisible);
        EXPECT_EQ(aRef.Get() != nullptr, c.aAlive);
        EXPECT_EQ(Visible(bRef.Get()), c.bVisible);
        EXPECT_EQ(manager->IsDialogShowing(c.stack.front()), true);
    }
}

TEST_F(ShellTest, ClosingTheFrontDialogBringsBackTheOneBelow) {
    // STACK: the hidden one comes back when the top one closes.
    ui::BasePanel* a = Open(A, DialogShow::STACK);
    Seconds(0.5);
    Open(B, DialogShow::STACK);
    EXPECT_FALSE(Visible(a));
    manager->CloseCurrentDialog();
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 0);

    // [A, B] and C replacing B: B closes, A shows again, C goes on top; both A and C visible.
    Seconds(0.5);
    Open(B, DialogShow::OVER_CURRENT);
    opened = 0;
    ui::BasePanel* c = Open(DialogType::HowtoPlay, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(Stack(), (std::vector<DialogType>{DialogType::HowtoPlay, A}));
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(c));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 0);
}

TEST_F(ShellTest, ShowPreviousWithNothingOpenShowsWithoutPushing) {
    ui::BasePanel* d = manager->GetDialog(A);
    EXPECT_TRUE(manager->ShowDialog(d, DialogShow::SHOW_PREVIOUS));
    EXPECT_TRUE(manager->IsDialogShowing(A));
    EXPECT_TRUE(manager->Dialogs().empty()) << "SHOW_PREVIOUS never pushes";
    EXPECT_EQ(opened, 1);
    // Not wired to the manager: its close is not seen until the object is gone.
    d->Close();
    Seconds(0.6);
    EXPECT_FALSE(manager->IsDialogShowing());
    EXPECT_TRUE(Open(B, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
}

TEST_F(ShellTest, ClosingWhileTheHideAnimationRuns) {
    ui::BasePanel* d = Open(A, DialogShow::REPLACE_CURRENT);
    Seconds(0.5);
    Ref<ui::BasePanel> ref = d;
    d->Close();
    // The manager forgets it at once; the overlay turns off as the close starts.
    EXPECT_FALSE(manager->IsDialogShowing());
    EXPECT_FALSE(OverlayOn());
    EXPECT_EQ(closed, 1);
    Frames(3);
    ASSERT_NE(ref.Get(), nullptr) << "still hiding";
    d->Close();  // a second close does nothing
    manager->CloseCurrentDialog();
    manager->CloseDialog(A);
    EXPECT_EQ(closed, 1);
    // A new dialog opens over the one still hiding.
    ui::BasePanel* next = Open(B, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(Stack(), std::vector<DialogType>{B});
    Seconds(0.6);
    EXPECT_EQ(ref.Get(), nullptr) << "destroyed after its hiding clip";
    EXPECT_TRUE(Visible(next));
    EXPECT_TRUE(manager->IsDialogShowing(B));
    // CloseDialog leaves a front dialog of another type alone.
    manager->CloseDialog(A);
    EXPECT_TRUE(manager->IsDialogShowing(B));
    manager->CloseDialog(B);
    EXPECT_FALSE(manager->IsDialogShowing());
    EXPECT_EQ(closed, 2);
}

TEST_F(ShellTest, ADialogDestroyedWithItsSceneLeavesTheStack) {
    Open(A, DialogShow::REPLACE_CURRENT);
    Open(B, DialogShow::STACK);
    ASSERT_EQ(Stack().size(), 2u);
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_NE(GameObject::Find("SceneTwo"), nullptr);
    EXPECT_FALSE(manager->IsDialogShowing());
    EXPECT_TRUE(manager->Dialogs().empty());
    EXPECT_FALSE(OverlayOn());
    // The next dialog opens normally, and closing it is the last close.
    closed = 0;
    Open(A, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});
    manager->CloseCurrentDialog();
    EXPECT_EQ(closed, 1);
}

TEST_F(ShellTest, DialogsAnswerThroughTheServicesObject) {
    core::IDialogService& dialogs = services.Dialogs();
    EXPECT_TRUE(dialogs.ShowDialog(A, DialogShow::REPLACE_CURRENT));
    EXPECT_TRUE(dialogs.IsDialogShowing());
    EXPECT_FALSE(dialogs.ShowDialog(B, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    EXPECT_FALSE(dialogs.ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT)) << "no template: nothing opens";
    EXPECT_TRUE(dialogs.IsDialogShowing(A));
    // The manager takes itself out of the services when it goes.
    Destroy(manager->gameObject());
    Frame();
    EXPECT_EQ(ui::PanelManager::Of(services), nullptr);
    EXPECT_FALSE(services.Dialogs().IsDialogShowing());
}

TEST_F(ShellTest, OkCallsItsListenerAndStaysOpenUnlessTheListenerCloses) {
    int oks = 0;
    ASSERT_TRUE(manager->ShowOkDialog("TIPS", "When the cash is above $95, you can only get it through Special Offers.",
                                      [&] { ++oks; }, DialogShow::REPLACE_CURRENT));
    ui::BasePanel* ok = manager->Dialogs().front();
    EXPECT_EQ(ok->title->GetComponent<Text>()->text, "TIPS");
    EXPECT_EQ(ok->message->GetComponent<Text>()->text,
              "When the cash is above $95, you can only get it through Special Offers.");
    Seconds(0.5);
    Click(ok, "OkButton");
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(manager->IsDialogShowing(B));
    // Stacked over another, the listener closes it and the one below returns.
    manager->CloseCurrentDialog();
    Open(A, DialogShow::REPLACE_CURRENT);
    manager->ShowOkDialog("TIPS", "x", [this] { manager->CloseDialog(B); }, DialogShow::STACK);
    Seconds(0.5);
    Click(manager->Dialogs().front(), "OkButton");
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});
}

TEST_F(ShellTest, PauseButtonsAndItsIdLine) {
    struct Case {
        int32_t id;
        bool shown;
        const char* text;
    };
    for (const Case c : {Case{0, false, nullptr}, Case{7, true, "ID : 7"}}) {
        net::GameData::Instance().UserId = c.id;
        ui::BasePanel* pause = Open(A, DialogShow::REPLACE_CURRENT);
        Frame();
        Transform* id = FindIn(pause->transform(), "IdLab");
        EXPECT_EQ(id->gameObject()->activeSelf(), c.shown) << c.id;
        if (c.text) {
            EXPECT_EQ(id->gameObject()->GetComponent<Text>()->text, c.text);
        }
    }
    // How to play replaces the pause dialog rather than stacking on it; Continue closes.
    Seconds(0.5);
    Click(manager->Dialogs().front(), "HowtoPlayButton");
    EXPECT_EQ(Stack(), std::vector<DialogType>{DialogType::HowtoPlay});
    Seconds(0.5);
    ui::BasePanel* pause = Open(A, DialogShow::REPLACE_CURRENT);
    Seconds(0.5);
    Click(pause, "Continue");
    EXPECT_FALSE(manager->IsDialogShowing());
}

// Each menu opens its own privacy address, an empty one opens nothing; the settings menu's close
// button closes it and Quit asks the app to quit.
TEST_F(ShellTest, PrivacyLinksCloseAndQuit) {
    engine::Device::SetHeadless(true);  // record the addresses, launch no browser
    struct Case {
        DialogType type;
        const char* url;
    };
    for (const Case c : {Case{DialogType::Pause, "https://example.org/pause-privacy"},
                         Case{DialogType::Settings, "https://example.org/settings-privacy"},
                         Case{DialogType::Settings, ""}}) {
        engine::Device::ClearOpenedUrls();
        ui::BasePanel* d = Open(c.type, DialogShow::REPLACE_CURRENT);
        if (auto* pause = d->GetComponent<ui::PauseDialog>()) pause->privacyUrl = c.url;
        if (auto* settings = d->GetComponent<ui::SettingDialog>()) settings->privacyUrl = c.url;
        Seconds(0.5);
        Click(d, "PrivacyBtn");
        const std::vector<std::string> expected = *c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{};
        EXPECT_EQ(engine::Device::OpenedUrls(), expected) << core::DialogTypeName(c.type);
        EXPECT_TRUE(manager->IsDialogShowing()) << "the link leaves the menu open";
    }
    Click(manager->Dialogs().front(), "CloseBtn");
    EXPECT_FALSE(manager->IsDialogShowing());

    Seconds(0.5);
    engine::Device::ClearQuitRequest();
    Click(Open(DialogType::Pause, DialogShow::REPLACE_CURRENT), "Quit");
    EXPECT_TRUE(engine::Device::QuitRequested());
    engine::Device::ClearQuitRequest();
}

// Escape answers for the dialog in front: it closes (the one below returns), an OK message runs its
// listener as its button would, and a dialog with enableEscape off stays.
TEST_F(ShellTest, TheBackKeyClosesTheFrontDialog) {
    auto escape = [] {
        Input::InjectKeyDown(KeyCode::Escape);
        Frame();
        Input::EndFrame();
    };
    ui::BasePanel* a = Open(A, DialogShow::STACK);
    Seconds(0.5);
    int oks = 0;
    manager->ShowOkDialog("TIPS", "x", [&] { ++oks; manager->CloseDialog(B); }, DialogShow::STACK);
    Seconds(0.5);
    escape();
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(manager->TookBackKey());
    Seconds(0.5);
    EXPECT_FALSE(manager->TookBackKey());
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});
    EXPECT_TRUE(Visible(a));

    a->enableEscape = false;
    escape();
    Seconds(0.5);
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});
    a->enableEscape = true;
    escape();
    Seconds(0.5);
    EXPECT_FALSE(manager->IsDialogShowing());
}

// The meaning card sits above every dialog: the back key closes it alone, and whoever reads the key
// before the manager's turn already sees it taken, so no pause opens and nothing quits.
TEST_F(ShellTest, TheBackKeyClosesTheMeaningCardBeforeTheDialogUnderIt) {
    struct Card final : core::IWordMeaningService {
        bool up = true;
        int hides = 0;
        std::optional<core::WordMeaning> Meaning(std::string_view) const override { return std::nullopt; }
        void ShowMeaning(const std::string&) override { up = true; }
        bool IsShowingMeaning() const override { return up; }
        void HideMeaning() override {
            up = false;
            ++hides;
        }
    };
    auto card = std::make_shared<Card>();
    services.SetMeanings(card);
    Open(A, DialogShow::STACK);
    Seconds(0.5);

    Input::InjectKeyDown(KeyCode::Escape);
    EXPECT_TRUE(manager->TookBackKey());  // a reader updated before the manager
    Frame();
    EXPECT_TRUE(manager->TookBackKey());  // one updated after it
    Input::EndFrame();
    EXPECT_EQ(card->hides, 1);
    Seconds(0.5);
    EXPECT_EQ(Stack(), std::vector<DialogType>{A});

    Input::InjectKeyDown(KeyCode::Escape);  // the card gone, the key is the dialog's again
    Frame();
    Input::EndFrame();
    Seconds(0.5);
    EXPECT_EQ(card->hides, 1);
    EXPECT_FALSE(manager->IsDialogShowing());
}
