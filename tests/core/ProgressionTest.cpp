#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/Catalogue.h"
#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Progression.h"
#include "core/SelectRules.h"
#include "engine/services/PlayerPrefs.h"

using namespace core;

namespace {

// Two chapters of five sub-chapters with three levels each.
const CatalogueShape kTwoChapters{{{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}}};

// An empty newFurthest means the win leaves the furthest level where it was. There is no field for
// wasFurthest because the loop derives it from the two input positions.
struct AdvanceCase {
    const char* name;
    LevelPosition finished, furthest;
    LevelPosition current;
    std::optional<LevelPosition> newFurthest;
    bool finishedEveryLevel = false;
};

TEST(AdvanceTest, MovesThroughLevelsSubChaptersAndChapters) {
    const AdvanceCase cases[] = {
        {"furthest, mid sub-chapter", {0, 1, 0}, {0, 1, 0}, {0, 1, 1}, LevelPosition{0, 1, 1}},
        {"furthest, end of sub-chapter", {0, 1, 2}, {0, 1, 2}, {0, 2, 0}, LevelPosition{0, 2, 0}},
        {"furthest, end of chapter", {0, 4, 2}, {0, 4, 2}, {1, 0, 0}, LevelPosition{1, 0, 0}},
        {"replay, mid sub-chapter", {0, 1, 0}, {0, 2, 0}, {0, 1, 1}, std::nullopt},
        {"replay, end of sub-chapter", {0, 1, 2}, {0, 3, 1}, {0, 2, 0}, std::nullopt},
        {"replay, end of chapter", {0, 4, 2}, {1, 2, 0}, {1, 0, 0}, std::nullopt},
        {"last level of the catalogue", {1, 4, 2}, {1, 4, 2}, {1, 4, 2}, std::nullopt, true},
    };
    for (const AdvanceCase& c : cases) {
        // Finishing {0, 4, 2} carries twice: level 2 is the last of three and sub-chapter 4 the
        // last of five, so play goes on at {1, 0, 0}. A replay takes the same step but reports no
        // new furthest.
        const AdvanceResult r = Advance(kTwoChapters, c.finished, c.furthest);
        EXPECT_EQ(r.current, c.current) << c.name;
        EXPECT_EQ(r.furthest, c.newFurthest) << c.name;
        // The last level of the catalogue gives true here with an empty furthest, so an empty
        // furthest alone does not mean a replay.
        EXPECT_EQ(r.wasFurthest, c.finished == c.furthest) << c.name;
        EXPECT_EQ(r.finishedEveryLevel, c.finishedEveryLevel) << c.name;
        EXPECT_EQ(r.numLevels, 3) << c.name;
    }
}

TEST(AdvanceTest, UnevenCatalogues) {
    // Ten-level sub-chapters: winning (0, 4, 9) as the furthest opens (1, 0, 0).
    const CatalogueShape tens{{{10, 10, 10, 10, 10}, {10}}};
    EXPECT_EQ(Advance(tens, {0, 4, 9}, {0, 4, 9}).furthest, (LevelPosition{1, 0, 0}));
    EXPECT_EQ(Advance(tens, {0, 1, 3}, {0, 2, 0}).current, (LevelPosition{0, 1, 4}));
    // A short last chapter ends the catalogue early; an empty sub-chapter is stepped over.
    EXPECT_TRUE(Advance(tens, {1, 0, 9}, {1, 0, 9}).finishedEveryLevel);
    // Level 1 is the last of sub-chapter 0 and sub-chapter 1 has no levels, so the next playable
    // position is {0, 2, 0}.
    const CatalogueShape gap{{{2, 0, 1}}};
    EXPECT_EQ(Advance(gap, {0, 0, 1}, {0, 0, 1}).current, (LevelPosition{0, 2, 0}));
    // A level the catalogue does not have moves nothing.
    const AdvanceResult outside = Advance(kTwoChapters, {2, 0, 0}, {2, 0, 0});
    EXPECT_EQ(outside.current, (LevelPosition{2, 0, 0}));
    EXPECT_FALSE(outside.furthest);
    // A position outside the catalogue must stay distinguishable from having won everything,
    // although neither yields a new furthest.
    EXPECT_FALSE(outside.finishedEveryLevel);
}

TEST(AdvanceTest, ClampKeepsProgressInsideTheCatalogue) {
    EXPECT_EQ(kTwoChapters.Clamp({0, 2, 1}), (LevelPosition{0, 2, 1}));
    EXPECT_EQ(kTwoChapters.Clamp({0, 2, 7}), (LevelPosition{0, 2, 2}));
    // An index past the end leads to the last level before it, not to a clamp of each number
    // alone: sub-chapter 9 with level 0 becomes {0, 4, 2}, not {0, 4, 0}.
    EXPECT_EQ(kTwoChapters.Clamp({0, 9, 0}), (LevelPosition{0, 4, 2}));
    EXPECT_EQ(kTwoChapters.Clamp({5, 0, 0}), (LevelPosition{1, 4, 2}));
    // An empty sub-chapter has no level to clamp to, so the position moves forward to the next one
    // that has some.
    EXPECT_EQ((CatalogueShape{{{0, 4}}}).Clamp({0, 0, 0}), (LevelPosition{0, 1, 0}));
    // With no levels at all there is no valid position, so the result is empty and callers have to
    // check it.
    EXPECT_FALSE(CatalogueShape{}.Clamp({0, 0, 0}));
}

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCoreState();
        // Chapter 0: two sub-chapters of two levels (and three empty ones); chapter 1: one level.
        LevelData data;
        for (const int n : {2, 2, 0, 0, 0, 1}) data.parts.push_back({.name = "part", .num_levels = n});
        for (int id = 1; id <= 5; ++id) data.levels.push_back({"ACT", id, {"CAT"}, {}});
        catalogue = Catalogue::FromLevelData(data);
    }
    void TearDown() override { ResetCoreState(); }
    Catalogue catalogue;
    PlayState play;  // fresh per case
    static LevelPosition Stored() {
        return {engine::PlayerPrefs::GetInt(PrefKeys::kUnlockedChapter, -1),
                engine::PlayerPrefs::GetInt(PrefKeys::kUnlockedSubChapter, -1),
                engine::PlayerPrefs::GetInt(PrefKeys::kUnlockedLevel, -1)};
    }
};

TEST_F(ProgressionTest, WinningTheFurthestLevelStoresTheNextOne) {
    EXPECT_EQ(Progression::Furthest(), (LevelPosition{}));  // a new player starts at the first level
    Progression::CheckUnlock(catalogue, play);
    Progression::CheckUnlock(catalogue, play);
    EXPECT_EQ(play.Played(), (LevelPosition{0, 1, 0}));
    EXPECT_EQ(Stored(), (LevelPosition{0, 1, 0}));
    EXPECT_TRUE(play.IsFurthest());
}

// The furthest level moves with the last word (a run that ends before the card keeps the win); the
// card then takes that same win, so nothing moves twice and a replay still moves nothing.
TEST_F(ProgressionTest, AWinIsStoredWithTheLastWordAndTheCardTakesItOnce) {
    struct Case {
        LevelPosition furthest, played, storedAfterWord, next;
        bool wasFurthest;
    } const cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, true},
        {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, true},
        {{1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.played.world << c.played.subWorld << c.played.level);
        Progression::SetFurthest(c.furthest);
        play.SetPlayed(c.played);
        Progression::RecordWin(catalogue, play);
        Progression::RecordWin(catalogue, play);  // a second report of the same win moves nothing more
        EXPECT_EQ(Stored(), c.storedAfterWord);
        EXPECT_EQ(play.Played(), c.played);
        const AdvanceResult r = Progression::CheckUnlock(catalogue, play);
        EXPECT_EQ(r.wasFurthest, c.wasFurthest);
        EXPECT_EQ(play.Played(), c.next);
        EXPECT_EQ(Stored(), c.storedAfterWord);
        EXPECT_FALSE(play.recordedWin);
    }
}

TEST_F(ProgressionTest, AReplayMovesOnlyTheChosenLevel) {
    Progression::SetFurthest({1, 0, 0});
    play.SetPlayed({0, 0, 1});
    const AdvanceResult r = Progression::CheckUnlock(catalogue, play);
    EXPECT_FALSE(r.wasFurthest);
    EXPECT_EQ(play.Played(), (LevelPosition{0, 1, 0}));
    EXPECT_EQ(Stored(), (LevelPosition{1, 0, 0}));
}

TEST_F(ProgressionTest, TheLastLevelKeepsThePlayerThere) {
    Progression::SetFurthest({1, 0, 0});
    play.SetPlayed({1, 0, 0});
    EXPECT_TRUE(Progression::CheckUnlock(catalogue, play).finishedEveryLevel);
    EXPECT_EQ(play.Played(), (LevelPosition{1, 0, 0}));
    EXPECT_EQ(Stored(), (LevelPosition{1, 0, 0}));
}

TEST_F(ProgressionTest, AStoredPositionOutsideTheCatalogueIsPulledBack) {
    Progression::SetFurthest({0, 1, 5});
    EXPECT_EQ(Progression::ValidFurthest(catalogue), (LevelPosition{0, 1, 1}));
    EXPECT_EQ(Stored(), (LevelPosition{0, 1, 1}));
    // A negative stored value reads as 0 (the cache is filled on the first read).
    ResetCoreState();
    engine::PlayerPrefs::SetInt(PrefKeys::kUnlockedLevel, -4);
    EXPECT_EQ(Progression::Furthest(), (LevelPosition{}));
}

}  // namespace

TEST(SelectRulesTest, ChapterListAndSubChapterEntries) {
    // The list runs up to the furthest chapter but shows at least two, limited by how many exist:
    // furthest 0 of 71 gives {0, 1}, and 80 of 3 gives all three.
    EXPECT_EQ(SelectRules::ChapterList(0, 71), (std::vector<int>{0, 1}));
    EXPECT_EQ(SelectRules::ChapterList(2, 71), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SelectRules::ChapterList(80, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SelectRules::ChapterList(0, 1), (std::vector<int>{0}));
    EXPECT_TRUE(SelectRules::ChapterList(0, 0).empty());

    struct Case {
        int world, subWorld;
        LevelPosition furthest;
        bool locked;
        const char* progress;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0}, false, "0/10"},  // a new player's first sub-chapter
        {0, 1, {0, 0, 0}, true, "- / -"},
        {1, 0, {0, 0, 0}, true, "- / -"},
        {2, 0, {2, 3, 4}, false, "10/10"},
        {2, 2, {2, 3, 4}, false, "10/10"},
        {2, 3, {2, 3, 4}, false, "4/10"},
        {2, 4, {2, 3, 4}, true, "- / -"},
        {1, 4, {2, 3, 4}, false, "10/10"},
    };
    for (const Case& c : cases) {
        // The furthest level's zero-based index equals the number solved before it, so {2, 3, 4}
        // gives "4/10" for sub-chapter 3. Earlier sub-chapters count as full, later ones are
        // locked.
        const auto e = SelectRules::SubChapter(c.world, c.subWorld, 10, c.furthest);
        EXPECT_EQ(e.locked, c.locked) << c.world << " " << c.subWorld;
        EXPECT_EQ(e.progress, c.progress) << c.world << " " << c.subWorld;
    }
}

TEST(SelectRulesTest, LevelsBeforeTheFurthestAreSolvedItIsCurrentLaterOnesLocked) {
    using M = SelectRules::LevelMark;
    const LevelPosition furthest{1, 2, 3};
    EXPECT_EQ(SelectRules::Level({1, 2, 2}, furthest), M::Solved);
    // The chapter decides first: {0, 4, 9} is solved although its sub-chapter and level are both
    // higher than those of {1, 2, 3}.
    EXPECT_EQ(SelectRules::Level({0, 4, 9}, furthest), M::Solved);
    EXPECT_EQ(SelectRules::Level({1, 1, 9}, furthest), M::Solved);
    EXPECT_EQ(SelectRules::Level({1, 2, 3}, furthest), M::Current);
    EXPECT_EQ(SelectRules::Level({1, 2, 4}, furthest), M::Locked);
    EXPECT_EQ(SelectRules::Level({1, 3, 0}, furthest), M::Locked);
    EXPECT_EQ(SelectRules::Level({2, 0, 0}, furthest), M::Locked);
}
