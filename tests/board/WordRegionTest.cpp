#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Compliment.h"
#include "engine/anim/Animator.h"
#include "net/ConfigManager.h"

using board::WordRegion;
using Verdict = WordRegion::Verdict;

TEST_F(BoardTest, LoadLaysOutOneLinePerAnswer) {
    Load("cat|HOG|ACT|");
    ASSERT_EQ(board->Lines().size(), 3u);
    EXPECT_EQ(board->Lines()[0]->answer, "CAT");  // upper case on the board
    EXPECT_EQ(board->numCol, 1);
    EXPECT_NEAR(board->cellSize, 520 / (3 + 0.16f + 0.8f), 1e-3f);
    auto* rt = static_cast<engine::RectTransform*>(board->Lines()[1]->transform());
    // A three-letter line is 3.16 cells wide. With a cell of 520 / 3.96, about 131.3, half the
    // line is about 207.5, so x comes to about 122.5.
    EXPECT_NEAR(rt->anchoredPosition().x, 330 - 3.16f * board->cellSize / 2, 1e-3f);
    EXPECT_EQ(Masks(), "000|000|000");
}

TEST_F(BoardTest, DecisionTable) {
    struct Case {
        const char* word;
        Verdict verdict;
        const char* masksAfter;
        int bonusCalls;
    };
    const std::vector<Case> cases = {
        {"", Verdict::Empty, "000|111|000", 0},
        {"CAT", Verdict::NewAnswer, "111|111|000", 0},
        {"ACT", Verdict::AlreadyFound, "000|111|000", 0},
        {"CAB", Verdict::Bonus, "000|111|000", 1},  // stored lower case, swiped upper case
        {"TAB", Verdict::Bonus, "000|111|000", 1},  // stored upper case
        {"XYZ", Verdict::Wrong, "000|111|000", 0},
        {"cat", Verdict::Wrong, "000|111|000", 0},  // answers match exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, "000|111|000");
        fakes.services.SetCatalogue(core::Catalogue::FromLevelData({}, {"cab", "TAB"}));
        fakes.bonusWords->words.clear();
        Load("CAT|ACT|TAC|");
        EXPECT_EQ(board->Judge(c.word).verdict, c.verdict);
        board->CheckAnswer(c.word);
        EXPECT_EQ(Masks(), c.masksAfter);
        EXPECT_EQ(Stored(), c.masksAfter);
        EXPECT_EQ(fakes.bonusWords->words,
                  c.bonusCalls ? std::vector<std::string>{c.word} : std::vector<std::string>{});
    }
}

TEST_F(BoardTest, RestoresTheFurthestLevelsBoard) {
    engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, "10101|11111");
    Load("HELLO|WORLD|");
    EXPECT_EQ(Masks(), "10101|11111");
    // 10101 shows H, L and O of HELLO, and a line with a hidden letter does not count as found.
    EXPECT_FALSE(board->Lines()[0]->isShown);
    EXPECT_TRUE(board->Lines()[1]->isShown);  // all "1": found
    EXPECT_EQ(board->Judge("WORLD").verdict, Verdict::AlreadyFound);
}

TEST_F(BoardTest, RejectsABoardOfTheWrongShape) {
    // In order: a group missing, a group one digit short, a group too many, and a group one digit
    // too long.
    for (const char* stored : {"11111", "1010|11111", "10101|11111|000", "10101|111111"}) {
        SCOPED_TRACE(stored);
        engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, stored);
        Load("HELLO|WORLD|");
        EXPECT_EQ(Masks(), "00000|00000");
        // The rejected masks are removed from the store as well, not just passed over.
        EXPECT_EQ(Stored(), "<none>");
    }
}

// A regenerated level can keep the count and lengths of its answers while the words change: the
// board saved for the old words must not reveal letters of the new ones. Saves made before the
// answers were recorded still restore by shape.
TEST_F(BoardTest, StoredBoardIsKeptOnlyForTheAnswersItWasSavedFor) {
    struct Case {
        const char* savedFor;  // nullptr: an older save without the record
        const char* masks;
    };
    for (const Case& c : {Case{"HELLO|WORLD|", "10101|11111"}, Case{"LEMON|MELON|", "00000|00000"},
                          Case{nullptr, "10101|11111"}}) {
        SCOPED_TRACE(c.savedFor ? c.savedFor : "none");
        // Clearing the store takes the unlocked position with it, so that is set again before
        // Load.
        engine::PlayerPrefs::DeleteAll();
        SetUnlocked(0, 1, 2);
        engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, "10101|11111");
        if (c.savedFor) engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgressAnswers, c.savedFor);
        Load("HELLO|WORLD|");
        EXPECT_EQ(Masks(), c.masks);
    }
    // The last row had no recorded answers. Saving writes them beside the masks, so the board is
    // tied to its words from then on.
    board->SaveLevelProgress();
    EXPECT_EQ(engine::PlayerPrefs::GetString(core::PrefKeys::kLevelProgressAnswers), "HELLO|WORLD|");
}

TEST_F(BoardTest, ReplayingAnEarlierLevelLeavesTheStoredBoardAlone) {
    // The furthest level is now past the one Load opens, which makes this a replay. The stored
    // masks have three groups for a two-line board, so any write by the replay would show.
    SetUnlocked(0, 3, 0);
    engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, "1|0|1");
    Load("CAT|ACT|");
    EXPECT_EQ(Masks(), "000|000");
    // Both answers are given so that completion is covered too: on the furthest level it would
    // delete the stored board.
    board->CheckAnswer("CAT");
    board->CheckAnswer("ACT");
    EXPECT_EQ(Stored(), "1|0|1");
}

TEST_F(BoardTest, CompletionSavesThenDeletesAndReportsOnce) {
    int completions = 0;
    board->onComplete.Add([&] {
        ++completions;
        EXPECT_EQ(Stored(), "<none>");  // deleted before the scene hears of it
    });
    Load("CAT|ACT|");
    board->CheckAnswer("ACT");
    EXPECT_EQ(Stored(), "000|111");
    EXPECT_EQ(completions, 0);
    board->CheckAnswer("CAT");
    EXPECT_EQ(completions, 1);
    // Neither a word already found nor a hint on a full board may report completion again or write
    // the board back to the store.
    board->CheckAnswer("CAT");
    board->HintClick();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(BoardTest, PraiseOnTheLastLineAndOnABigBoardsCompletion) {
    auto* praise = content::BuildCompliment(canvas)->GetComponent<board::Compliment>();
    board->compliment = praise;
    Frame();
    Load("CAT|ACT|TAC|");
    // CAT fills the first of three lines, with two still open, so it earns no praise.
    board->CheckAnswer("CAT");
    EXPECT_TRUE(praise->anim->IsInState("Idle"));
    board->CheckAnswer("TAC");  // the last line
    EXPECT_TRUE(praise->anim->IsInState("show"));
    // Enough frames for the praise to play out. Without the return to Idle, the next check could
    // not tell new praise from old.
    Frames(150);
    EXPECT_TRUE(praise->anim->IsInState("Idle"));

    // More than five lines: completing through a middle line praises too.
    Load("AB|BC|CD|DE|EF|FG|");
    // FG is the last line and sets off praise of its own, so it has to fade before EF, the fifth
    // of six lines, completes the board.
    for (const char* w : {"AB", "BC", "CD", "DE", "FG"}) board->CheckAnswer(w);
    Frames(150);
    ASSERT_TRUE(praise->anim->IsInState("Idle"));
    board->CheckAnswer("EF");
    EXPECT_TRUE(praise->anim->IsInState("show"));
}

TEST_F(BoardTest, HintCoinPathAndVideoPath) {
    struct Case {
        int coins;
        bool watch;  // the answer to the video offer, when there is one
        int coinsAfter;
        const char* masks;
        int offers;
        int videoAsks;
        int hintsCounted;
    };
    for (const Case& c :
         {Case{100, true, 0, "100|000", 0, 0, 1}, Case{99, true, 99, "000|000", 1, 1, 0},
          Case{99, false, 99, "000|000", 1, 0, 0}, Case{250, true, 150, "100|000", 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.watch ? " watch" : " no thanks"));
        engine::PlayerPrefs::DeleteAll();
        SetUnlocked(0, 1, 2);
        fakes.services.Play().SetCoins(c.coins, {core::LedgerReason::Script});
        std::vector<std::string>& events = fakes.analytics->events;
        events.clear();
        fakes.videos->asks = 0;
        fakes.dialogs->questions.clear();
        fakes.dialogs->onYes = nullptr;
        fakes.videos->onShow = [&](core::VideoRewardAdPos pos, std::string_view id, int type, float delay) {
            EXPECT_EQ(pos, core::VideoRewardAdPos::FreeHint);
            EXPECT_EQ(id, "0");
            EXPECT_EQ(type, 0);
            EXPECT_FLOAT_EQ(delay, 0.1f);
        };
        Load("CAT|ACT|");
        board->HintClick();
        EXPECT_EQ(fakes.videos->asks, 0);  // never a video before the player says so
        ASSERT_EQ(fakes.dialogs->questions.size(), size_t(c.offers));
        if (c.offers) {
            EXPECT_EQ(fakes.dialogs->questions[0],
                      "FREE HINT|Not enough coins \u2014 watch a video for a free hint?|Watch|No thanks");
            if (c.watch) fakes.dialogs->onYes();
        }
        EXPECT_EQ(fakes.services.Play().Coins(), c.coinsAfter);
        EXPECT_EQ(Masks(), c.masks);
        EXPECT_EQ(fakes.videos->asks, c.videoAsks);
        EXPECT_EQ(events,
                  c.videoAsks ? std::vector<std::string>{"Video_FreeHint"} : std::vector<std::string>{});
        EXPECT_EQ(core::Prefs::GetNumHint(0, 1, 2), c.hintsCounted);
        if (c.hintsCounted) {
            EXPECT_EQ(Stored(), c.masks);
        }
    }
}

TEST_F(BoardTest, VideoHintRevealsWithoutCoinsAndCanFinishTheLevel) {
    int completions = 0;
    board->onComplete.Add([&] { ++completions; });
    Load("AB|");
    // HintHandler is the reveal without the price: the balance is 0 throughout, and two calls show
    // both letters of AB and complete the level.
    board->HintHandler();
    board->HintHandler();
    EXPECT_EQ(Masks(), "11");
    EXPECT_EQ(fakes.services.Play().Coins(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(core::Prefs::GetNumHint(0, 1, 2), 2);
    board->HintHandler();  // nothing left
    EXPECT_EQ(core::Prefs::GetNumHint(0, 1, 2), 2);
}

TEST_F(BoardTest, AllLinesShownChargesNothing) {
    fakes.services.Play().SetCoins(500, {core::LedgerReason::Script});
    engine::PlayerPrefs::SetString(core::PrefKeys::kLevelProgress, "111");
    Load("CAT|");
    board->HintClick();
    EXPECT_EQ(fakes.services.Play().Coins(), 500);
    fakes.services.Play().SetCoins(0, {core::LedgerReason::Script});
    board->HintClick();  // nor is a video offered for nothing
    EXPECT_TRUE(fakes.dialogs->questions.empty());
}

TEST_F(BoardTest, RightToLeftHintsRunFromTheEnd) {
    auto* config = engine::CreateObject("Config")->AddComponent<net::ConfigManager>();
    config->config.isWordRightToLeft = true;
    board->config = &config->config;
    fakes.services.Play().SetCoins(300, {core::LedgerReason::Script});
    Load("CAT|");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        board->HintClick();
        seen.push_back(Masks());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"001", "011", "111"}));
}
