#include "BoardFixture.h"
#include "board/BonusWordList.h"
#include "board/ExtraWord.h"
#include "content/DialogTemplates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

// The handler with its message, flight ends and effects on the board's canvas, at level (0, 1, 2).
class ExtraWordTest : public BoardTest {
  protected:
    board::ExtraWord* extra = nullptr;
    GameObject* message = nullptr;
    GameObject* glow = nullptr;

    void SetUp() override {
        BoardTest::SetUp();
        message = CreateObject<RectTransform>("ExistMessage", canvas);
        glow = CreateObject<RectTransform>("Glow", canvas);
        extra = CreateObject("ZX_ExtraWords")->AddComponent<board::ExtraWord>();
        extra->play = &fakes.services.Play();
        extra->existMessage = message;
        extra->beginPoint = CreateObject<RectTransform>("Begin", canvas)->transform();
        extra->endPoint = CreateObject<RectTransform>("End", canvas)->transform();
        extra->lightEffect = CreateObject<RectTransform>("Flash", canvas);
        extra->lightOpenEffect = glow;
        extra->flyLayer = flyLayer;
        extra->Install(fakes.services);
        Frame();
    }
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    float MessageAlpha() const { return message->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(ExtraWordTest, AWordCountsOncePerLevelAndARepeatShowsTheMessageOnce) {
    fakes.services.BonusWords().ProcessExtraWord("TEA");
    EXPECT_EQ(core::Prefs::GetExtraWords(0, 1, 2), (std::vector<std::string>{"TEA"}));
    EXPECT_EQ(core::Prefs::ExtraProgress(), 1);
    EXPECT_EQ(core::Prefs::TotalExtraAdded(), 1);
    EXPECT_FALSE(message->activeSelf());

    // Found again: counted once, the message fades in, holds and out; a repeat meanwhile does not
    // start it over.
    extra->ProcessWord("TEA");
    EXPECT_EQ(core::Prefs::ExtraProgress(), 1);
    Seconds(0.3);
    EXPECT_TRUE(extra->isMessageShowing);
    EXPECT_NEAR(MessageAlpha(), 1.0f, 0.05f);
    extra->ProcessWord("TEA");
    Seconds(0.6);
    EXPECT_LT(MessageAlpha(), 0.9f);  // fading out, not restarted at 0
    Seconds(0.4);
    EXPECT_FALSE(extra->isMessageShowing);
    EXPECT_NEAR(MessageAlpha(), 0.0f, 0.01f);

    // Another level counts the same word again.
    Destroy(extra->gameObject());
    Frame();
    fakes.services.Play().SetPlayed({0, 1, 3});
    auto* next = CreateObject("ZX_ExtraWords")->AddComponent<board::ExtraWord>();
    next->play = &fakes.services.Play();
    Frame();
    next->ProcessWord("TEA");
    EXPECT_EQ(core::Prefs::GetExtraWords(0, 1, 3), (std::vector<std::string>{"TEA"}));
    EXPECT_EQ(core::Prefs::ExtraProgress(), 2);
}

TEST_F(ExtraWordTest, TheGlowShowsOnceATargetsWorthHasArrived) {
    core::Prefs::SetExtraProgress(4);
    extra->UpdateUI();
    EXPECT_FALSE(glow->activeSelf());
    extra->ProcessWord("ATE");
    EXPECT_FALSE(glow->activeSelf());  // counted at once, the glow waits for the word to land
    Seconds(0.5);
    EXPECT_TRUE(glow->activeSelf());
}
}  // namespace

namespace {
// The dialog's list of this level's bonus words: chips in rows inside its rect, then "+N more".
TEST_F(ExtraWordTest, TheDialogListsThisLevelsWordsAndCountsThoseThatDoNotFit) {
    Templates::Register(content::kBonusWordChipTemplate, content::BuildBonusWordChip);
    auto* area =
        static_cast<RectTransform*>(CreateObject<RectTransform>("BonusWordList", canvas)->transform());
    area->SetSizeDelta({500, 2 * board::BonusWordList::kChipHeight + board::BonusWordList::kGap});
    auto* list = area->gameObject()->AddComponent<board::BonusWordList>();
    list->chipTemplate = content::kBonusWordChipTemplate;
    list->services = &fakes.services;
    list->emptyText = CreateObject<RectTransform>("Empty", canvas)->AddComponent<Text>();
    list->moreText = CreateObject<RectTransform>("More", canvas)->AddComponent<Text>();

    Frame();  // its Start shows what the level has: nothing found yet
    EXPECT_TRUE(list->ShownWords().empty());
    EXPECT_TRUE(list->emptyText->gameObject()->activeSelf());
    EXPECT_FALSE(list->moreText->gameObject()->activeSelf());

    extra->ProcessWord("TEA");
    extra->ProcessWord("ATE");
    list->Refresh();
    EXPECT_EQ(list->ShownWords(), (std::vector<std::string>{"TEA", "ATE"}));
    EXPECT_FALSE(list->emptyText->gameObject()->activeSelf());

    // Four-letter chips: four to a row, two rows.
    const std::vector<std::string> many = {"TALE", "TEAL", "LATE", "TEAS", "SEAT", "EAST",
                                           "EATS", "SATE", "ETAS", "TAES", "SETA", "LEST"};
    EXPECT_EQ(list->Show(many), 8);
    EXPECT_EQ(list->ShownWords(), std::vector<std::string>(many.begin(), many.begin() + 8));
    EXPECT_TRUE(list->moreText->gameObject()->activeSelf());
    EXPECT_EQ(list->moreText->text, "+4 more");
    Frame();  // the earlier chips go at the end of the frame
    EXPECT_EQ(area->childCount(), 8);
}
}  // namespace
