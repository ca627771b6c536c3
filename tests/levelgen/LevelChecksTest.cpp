// The arithmetic and filters the content checks rest on, on small hand-made cases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/levelgen/BoardLayout.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/WordFilter.h"

namespace levelgen {
namespace {

TEST(BoardLayoutTest, ColumnsFollowTheAnswerCount) {
    EXPECT_EQ(BoardColumns(4), 1);
    EXPECT_EQ(BoardColumns(5), 2);
    EXPECT_EQ(BoardColumns(20), 2);
    EXPECT_EQ(BoardColumns(21), 3);
}

TEST(BoardLayoutTest, TwoColumnWidthIsLongestOfEachColumn) {
    // 5 answers: rows of 3; first column ACT, CAT, TACO; second COAST, COATS.
    const BoardLayout b = LayoutBoard({"ACT", "CAT", "TACO", "COAST", "COATS"}, BoardSize{660, 520});
    EXPECT_EQ(b.numCol, 2);
    EXPECT_EQ(b.numRow, 3);
    EXPECT_EQ(b.widthLetters, 4 + 5);
    const double across = 9 + 0.08 * (9 - 2) + 0.4;
    EXPECT_NEAR(b.cellSize, 660 / across, 1e-3);  // the game lays out in floats
}

TEST(BoardLayoutTest, ThreeColumnWidthAddsLastOfEachFullColumnAndTheVeryLast) {
    std::vector<std::string> answers;
    for (int i = 0; i < 22; ++i) answers.push_back(std::string(3 + i / 8, 'A'));  // 8 rows
    const BoardLayout b = LayoutBoard(answers, BoardSize{660, 520});
    EXPECT_EQ(b.numCol, 3);
    EXPECT_EQ(b.numRow, 8);
    EXPECT_EQ(b.widthLetters, 3 + 4 + 5);
}

TEST(BoardLayoutTest, OneColumnCellIsLimitedByTheLongestLine) {
    const BoardLayout b = LayoutBoard({"ABCDEFGH"}, BoardSize{660, 520});
    EXPECT_EQ(b.numCol, 1);
    EXPECT_NEAR(b.cellSize, 660 / (8 + 0.08 * 7), 1e-3);  // the game lays out in floats
}

TEST(BoardLayoutTest, ReadabilityMatchesTheCellSize) {
    const std::vector<std::string> wide = {"ABC", "ABC", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH"};
    const BoardLayout b = LayoutBoard(wide, BoardSize{660, 520});  // width 8 + 8 letters
    EXPECT_LT(b.cellSize, 46);
    EXPECT_FALSE(FitsReadably(wide, BoardSize{660, 520}, 46));
    EXPECT_TRUE(FitsReadably(wide, BoardSize{660, 520}, static_cast<int>(b.cellSize)));
}

TEST(WordFilterTest, ExactAndStemEntries) {
    const WordFilter f = WordFilter::Parse("# comment\nspic\nfoo*  # trailing comment\n\n  bar \n");
    EXPECT_TRUE(f.Matches("spic"));
    EXPECT_TRUE(f.Matches("SPIC"));
    EXPECT_FALSE(f.Matches("spice"));
    EXPECT_TRUE(f.Matches("foo"));
    EXPECT_TRUE(f.Matches("foobar"));
    EXPECT_FALSE(f.Matches("fo"));
    EXPECT_TRUE(f.Matches("bar"));
    EXPECT_TRUE(f.MatchesInside("XXFOOX"));
    EXPECT_FALSE(f.MatchesInside("XFOX"));
}

TEST(WordFilterTest, BuiltInListsAreLoaded) {
    EXPECT_FALSE(Blocklist().Exact().empty());
    EXPECT_FALSE(Blocklist().Prefixes().empty());
    EXPECT_FALSE(NotAnswers().Exact().empty());
    EXPECT_FALSE(Blocklist().Matches("spice"));
    EXPECT_FALSE(Blocklist().Matches("squawk"));
    EXPECT_FALSE(Blocklist().Matches("farther"));
}

TEST(LetterTest, SpellingRespectsLetterCounts) {
    const LetterCounts pool = *CountLetters("LETTER");
    EXPECT_TRUE(SpelledFrom("TREE", pool));
    EXPECT_TRUE(SpelledFrom("LETTER", pool));
    EXPECT_FALSE(SpelledFrom("LETTERS", pool));
    EXPECT_FALSE(SpelledFrom("TITLE", pool));  // one I too many
    EXPECT_EQ(LetterSetKey("tac"), "ACT");
    EXPECT_FALSE(CountLetters("CAN'T").has_value());
}

nlohmann::json SmallCatalogue() {
    return nlohmann::json::parse(R"({
        "version": "1", "total_levels": 2, "all_words_amount": 5,
        "parts": [{"name": "Test Bay", "id": 1, "num_levels": 2}],
        "levels": [
            {"letters": "TCA", "id": 1, "answers": ["ACT", "CAT"], "validWords": []},
            {"letters": "ETA", "id": 2, "answers": ["ATE", "EAT", "TEA"]}
        ]})");
}

TEST(CheckTest, CatchesBrokenLevels) {
    Catalogue cat = CatalogueFromJson(SmallCatalogue());
    ASSERT_EQ(cat.levels.size(), 2u);
    EXPECT_TRUE(cat.levels[1].validWords.empty());
    CheckRules rules;
    rules.minPartLevels = 1;
    const std::vector<std::string> extra = {"ACT", "ATE", "CAT", "EAT", "TEA"};
    EXPECT_TRUE(CheckAll(cat, extra, rules).empty());

    Catalogue bad = cat;
    bad.levels[1].id = 3;                    // ids must run 1, 2, 3, ...
    bad.levels[1].letters = "TEA";           // the wheel spells an answer
    bad.levels[1].answers = {"TEA", "TEE"};  // TEE needs two Es, and is no bonus word
    Problems ids;
    CheckIds(bad, ids);
    EXPECT_EQ(ids.size(), 1u);
    Problems words;
    CheckLevelWords(bad, rules, words);
    EXPECT_EQ(words.size(), 2u);
    Problems inExtra;
    CheckExtra(bad, extra, rules, inExtra);
    EXPECT_EQ(inExtra.size(), 1u);

    Catalogue repeat = cat;
    repeat.levels[1].letters = "CTA";
    repeat.levels[1].answers = {"ACT", "CAT"};
    Problems r;
    CheckLetterSetRepeats(repeat, rules, r);
    EXPECT_EQ(r.size(), 1u);
}

TEST(CheckTest, SubChapterSizesAndSums) {
    Catalogue cat = CatalogueFromJson(SmallCatalogue());
    Problems p;
    CheckParts(cat, CheckRules{}, p);  // 2 levels is below the 10 of a sub-chapter
    EXPECT_EQ(p.size(), 1u);
    cat.parts[0].numLevels = 3;
    CheckRules loose;
    loose.minPartLevels = 1;
    Problems q;
    CheckParts(cat, loose, q);  // sums to 3 but there are 2 levels
    EXPECT_EQ(q.size(), 1u);
}

TEST(CheckTest, ExtraTextSplitsAtBars) {
    const auto words = ExtraWordsFromJson(nlohmann::json::parse(R"({"data": "CAT|ACT"})"));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], "CAT");
    EXPECT_EQ(words[1], "ACT");
}

}  // namespace
}  // namespace levelgen
