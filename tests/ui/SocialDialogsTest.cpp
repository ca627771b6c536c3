#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "content/DialogTemplates.h"
#include "core/Utils.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/HttpManager.h"
#include "platform/InvitePanel.h"
#include "platform/SocialDialogs.h"

namespace {
using core::DialogShow;
using core::DialogType;
using engine::GameObject;
using platform::InviteListItem;
using platform::InvitePanel;
using platform::PraiseButton;

class SocialTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::Device::ClearOpenedUrls();
    }
    GameObject* Part(const ui::BasePanel* d, const std::string& name) {
        engine::Transform* t = FindIn(d->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject() : nullptr;
    }
    std::string LastToast() const { return services.Toasts().Current(); }
};

// Pins both sides of each threshold. Unrated, type 0, limit 5: level 6 shows the button, level 5
// does not. Once rated, cash decides: 45.0 hides it and 45.01 shows it, even at level 1. Type 1
// runs the other way, shown at cash 0 and hidden at 45.01.
TEST(PraiseButtonRule, VisibleByRatingLevelAndCash) {
    const int limit5 = 5;
    struct Case {
        int type;
        bool rated;
        // A pointer, so a row can leave the limit out with nullptr.
        const int* limit;
        int level;
        double cash;
        bool visible;
    } const cases[] = {
        {0, false, &limit5, 6, 0, true},   {0, false, &limit5, 5, 0, false}, {1, false, nullptr, 1, 0, true},
        {0, true, nullptr, 30, 45.0, false}, {0, true, &limit5, 1, 45.01, true}, {1, false, nullptr, 30, 45.01, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PraiseButton::IsVisible(c.type, c.rated, c.limit, c.level, c.cash), c.visible)
            << "type " << c.type << " rated " << c.rated << " level " << c.level << " cash " << c.cash;
    }
}

TEST_F(SocialTest, StarsLeadToTheFeedbackBoxOrTheStorePage) {
    struct Case {
        double cash;
        int star;
        bool store;
    } const cases[] = {{0, 3, false}, {94.99, 4, true}, {95.0, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        engine::Device::ClearOpenedUrls();
        core::Prefs::DeleteAll();
        services.Play().SetCash(c.cash, {core::LedgerReason::Script});
        ui::BasePanel* d = Open(DialogType::Praise, DialogShow::OVER_CURRENT);
        Frame();
        auto* holder = d->GetComponent<platform::PraiseDialog>();
        holder->storeDetailsUrl = "https://store.example/details";
        holder->SelectStar(c.star);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(holder->stars[i].Get()->activeSelf(), i <= c.star) << i;
        EXPECT_EQ(Part(d, "content")->activeSelf(), !c.store);
        EXPECT_FLOAT_EQ(holder->bg.Get()->sizeDelta().y, c.store ? 728.5f : 1128.1f);
        EXPECT_EQ(core::Global::GetIsPraise(), c.store);
        const auto urls = engine::Device::OpenedUrls();
        EXPECT_EQ(urls.size(), c.store ? 1u : 0u);
        if (c.store) {
            EXPECT_EQ(urls[0], "https://store.example/details?id=" + std::string(engine::Device::AppId()));
            Seconds(0.9);
            EXPECT_EQ(Stack(), std::vector<DialogType>{DialogType::Praise}) << "closes only after 1 s";
            Seconds(0.9);
            EXPECT_TRUE(Stack().empty());
        } else {
            d->Close();
            Seconds(1);
        }
    }
}

TEST_F(SocialTest, TheRatingRewardIsTakenOnceAndFeedbackMarksRated) {
    ui::BasePanel* d = Open(DialogType::Praise, DialogShow::OVER_CURRENT);
    Frame();
    // The reward comes in with a delay: still hidden after one frame, shown by about 0.6 s.
    EXPECT_FALSE(Part(d, "reward")->activeSelf());
    Seconds(0.6);
    ASSERT_TRUE(Part(d, "reward")->activeSelf());
    Click(d, "okBtn");
    EXPECT_EQ(services.Play().Coins(), 100);
    EXPECT_EQ(LastToast(), "Congratulations! You got 100 coins!");
    EXPECT_FALSE(Part(d, "reward")->activeSelf());
    // A low star leads to the feedback box, whose send button marks the player as rated without a
    // visit to the store.
    d->GetComponent<platform::PraiseDialog>()->SelectStar(1);
    Click(d, "sendBtn");
    EXPECT_TRUE(core::Global::GetIsPraise());
    Seconds(2);
    EXPECT_TRUE(Stack().empty());

    ui::BasePanel* again = Open(DialogType::Praise, DialogShow::OVER_CURRENT);
    // Waits longer than the 0.6 s after which the first dialog had shown its reward, so a hidden
    // reward here means it was withheld and not merely late.
    Seconds(1);
    EXPECT_FALSE(Part(again, "reward")->activeSelf()) << "the reward is offered until it is taken, then never";
    EXPECT_EQ(services.Play().Coins(), 100);
}

TEST_F(SocialTest, PauseContactButtonReplacesItWithTheContactDialog) {
    ui::BasePanel* pause = Open(DialogType::Pause, DialogShow::OVER_CURRENT);
    Seconds(0.5);
    Click(pause, "ContactUs");
    Seconds(0.5);
    // Compares the whole stack, so Pause must be gone and not just covered. It is an ASSERT
    // because front() below needs a dialog to be there.
    ASSERT_EQ(Stack(), std::vector<DialogType>{DialogType::ContactUs});
    ui::BasePanel* contact = manager->Dialogs().front();
    EXPECT_FALSE(Part(contact, "ContentText")->GetComponent<engine::Text>()->text.empty());
    Click(contact, "CloseBtn");
    Seconds(1);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(SocialTest, WithoutAGameServerTheInviteDialogSaysSoAndOffersNothingThatCannotWork) {
    ui::BasePanel* d = Open(DialogType::InviteFriends, DialogShow::OVER_CURRENT);
    Frame();
    EXPECT_EQ(Part(d, "codeLabel")->GetComponent<engine::Text>()->text, "No game server set");
    for (const char* button : {"codeLabelCopy", "inviteBtn", "getRewardBtn"})
        EXPECT_FALSE(Part(d, button)->GetComponent<engine::Button>()->interactable) << button;
    // Called directly because the button is disabled. The code has the accepted length of 8, so
    // the missing server is the only reason left to refuse it.
    static_cast<InvitePanel*>(d)->SubmitCode("ABCD1234");
    EXPECT_EQ(LastToast(), "No game server is set: codes cannot be checked");
    EXPECT_EQ(net::HttpManager::Instance().InFlight(), 0u);
}

TEST_F(SocialTest, ACodeOfAnotherLengthOrTheOwnCodeIsRefusedHere) {
    ui::BasePanel* first = Open(DialogType::InviteFriends, DialogShow::OVER_CURRENT);
    Frame();
    // With no server data the list shows its empty state and the code entry is offered.
    EXPECT_TRUE(Part(first, "inviteTip")->activeSelf());
    EXPECT_FALSE(Part(first, "friendList")->activeSelf());
    EXPECT_TRUE(Part(first, "inputPanel")->activeSelf());
    first->Close();
    Seconds(1);
    net::HttpManager& http = net::HttpManager::Instance();
    // Address, player and own code are set before the second dialog opens, which shows the code a
    // frame later. Requests are only counted and dropped, so nothing has to answer at this
    // address.
    ASSERT_TRUE(http.SetServerAddress("http://127.0.0.1:9"));
    net::GameData::Instance().UserId = 5;  // a known player: an accepted length is sent
    net::GameData::Instance().InviteCode = "OWNCODE1";
    ui::BasePanel* d = Open(DialogType::InviteFriends, DialogShow::OVER_CURRENT);
    Frame();
    // Without this, the request made on opening would spoil the zero counts below.
    http.DropRequests();  // the friend list it asked for
    EXPECT_EQ(Part(d, "codeLabel")->GetComponent<engine::Text>()->text, "OWNCODE1");
    auto* panel = static_cast<InvitePanel*>(d);
    // The own code has 8 characters, so it passes the length rule and is refused for being the
    // player's own.
    panel->SubmitCode("OWNCODE1");
    EXPECT_EQ(LastToast(), "That is your own code");
    EXPECT_EQ(http.InFlight(), 0u);
    Seconds(3);
    // One character short, one too many, and none. The toast text is the same each time, so the
    // request count is checked for each code as well.
    for (const char* code : {"ABCDEFG", "ABCDEFGHI", ""}) {
        panel->SubmitCode(code);
        EXPECT_EQ(LastToast(), "A code has 8 characters") << code;
        EXPECT_EQ(http.InFlight(), 0u) << code;
    }
    // Goes through the field and the button this time, which also covers the wiring between them
    // and SubmitCode.
    auto* field = Part(d, "inputCode")->GetComponent<engine::InputField>();
    field->SetText("ABCD1234");
    Click(d, "getRewardBtn");
    EXPECT_EQ(http.InFlight(), 1u);
    http.DropRequests();
    EXPECT_NE(static_cast<InvitePanel*>(d)->shareContent().find("Input Referral Code: OWNCODE1 to Get!"),
              std::string::npos);
    // Both singletons outlive the test, and a server left set would change what the test without a
    // game server sees.
    http.SetServerAddress("");
    net::GameData::Instance().InviteCode = "None";
}

TEST_F(SocialTest, FriendRowsTakeTheirAmountAndStateWhenBuilt) {
    struct Case {
        int useCount;
        int status;
        const char* label;
        bool labelShown;
    } const cases[] = {{5, 0, "$ 1", false}, {6, 0, "$ 0.1", true}, {0, 1, "$ 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useCount);
        GameObject* row = engine::Templates::Instantiate(content::kInviteListItemTemplate);
        ASSERT_NE(row, nullptr);
        auto* item = row->GetComponent<InviteListItem>();
        item->UpdateData({"Player 9", c.status, 42}, c.useCount, nullptr);
        EXPECT_EQ(item->nameLab.Get()->text, "Player 9");
        EXPECT_EQ(item->rewardLab.Get()->text, c.label);
        EXPECT_EQ(item->rewardLab.Get()->gameObject()->activeSelf(), c.labelShown);
        EXPECT_EQ(item->button.Get()->gameObject()->activeSelf(), c.status == 0);
        EXPECT_EQ(item->statusLab.Get()->gameObject()->activeSelf(), c.status != 0);
        EXPECT_DOUBLE_EQ(item->amount(), c.useCount > 5 ? static_cast<double>(0.1f) : 1.0) << "fixed when built";
        engine::Destroy(row);
    }
    // Above $95 a collect is refused here, before any request.
    services.Play().SetCash(95.01, {core::LedgerReason::Script});
    GameObject* row = engine::Templates::Instantiate(content::kInviteListItemTemplate);
    auto* item = row->GetComponent<InviteListItem>();
    item->services = &services;
    item->UpdateData({"Player 9", 0, 42}, 0, nullptr);
    item->button.Get()->onClick.Raise();
    EXPECT_EQ(LastToast(), "Invite friends to reach the limit.");
    EXPECT_EQ(net::HttpManager::Instance().InFlight(), 0u);
}

TEST_F(SocialTest, TheInviteEntryFollowsTheServerSwitch) {
    GameObject* entry = engine::CreateObject("InviteEntry");
    entry->AddComponent<platform::UpdateInvite>();
    Frame();
    EXPECT_TRUE(entry->activeSelf());
    // The switch is a plain string that the entry polls, so a change shows with the next frame.
    net::GameData::Instance().InviteOpen = "0";
    Frame();
    EXPECT_FALSE(entry->activeSelf());
    net::GameData::Instance().InviteOpen = "1";
    Frame();
    EXPECT_FALSE(entry->activeSelf()) << "once hidden it stays hidden until its screen is rebuilt";
}

}  // namespace
