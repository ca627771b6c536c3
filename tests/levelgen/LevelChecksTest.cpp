// The arithmetic and filters the content checks rest on, on small hand-made cases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "tools/levelgen/AnswerChoice.h"
#include "tools/levelgen/BoardLayout.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/WordFilter.h"
#include "tools/levelgen/WordFrequency.h"

namespace levelgen {
namespace {

// Checks both sides of each step: 4 answers still fit one column and 5 need two, 20 still fit two
// and 21 need three.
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
    // Nine letters in two words leave 9 - 2 = 7 gaps of 0.08 cells, and 0.4 is added once for the
    // second column. The sum is 9.96, so a cell is about 66.3; three rows of that stay well below
    // the height of 520.
    const double across = 9 + 0.08 * (9 - 2) + 0.4;
    EXPECT_NEAR(b.cellSize, 660 / across, 1e-3);  // the game lays out in floats
}

TEST(BoardLayoutTest, ThreeColumnWidthAddsLastOfEachFullColumnAndTheVeryLast) {
    std::vector<std::string> answers;
    // The integer division gives answers 0 to 7 three letters, 8 to 15 four and 16 to 21 five, so
    // each column of 8 rows has its own length and the last one holds only 6.
    for (int i = 0; i < 22; ++i) answers.push_back(std::string(3 + i / 8, 'A'));  // 8 rows
    const BoardLayout b = LayoutBoard(answers, BoardSize{660, 520});
    EXPECT_EQ(b.numCol, 3);
    EXPECT_EQ(b.numRow, 8);
    // These are the lengths of answers 7, 15 and 21: the ends of the two full columns and the very
    // last answer.
    EXPECT_EQ(b.widthLetters, 3 + 4 + 5);
}

TEST(BoardLayoutTest, OneColumnCellIsLimitedByTheLongestLine) {
    const BoardLayout b = LayoutBoard({"ABCDEFGH"}, BoardSize{660, 520});
    EXPECT_EQ(b.numCol, 1);
    // Eight letters have 7 gaps between them, so the line is 8.56 cells wide and a cell about
    // 77.1.
    EXPECT_NEAR(b.cellSize, 660 / (8 + 0.08 * 7), 1e-3);  // the game lays out in floats
}

TEST(BoardLayoutTest, ReadabilityMatchesTheCellSize) {
    // Six answers make two columns of three rows, and the longest word in each has 8 letters. The
    // line is 16 + 0.08 * 14 + 0.4 = 17.52 cells, so a cell is about 37.7.
    const std::vector<std::string> wide = {"ABC", "ABC", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH"};
    const BoardLayout b = LayoutBoard(wide, BoardSize{660, 520});  // width 8 + 8 letters
    EXPECT_LT(b.cellSize, 46);
    EXPECT_FALSE(FitsReadably(wide, BoardSize{660, 520}, 46));
    // The cast cuts 37.7 down to 37, a limit this board just meets.
    EXPECT_TRUE(FitsReadably(wide, BoardSize{660, 520}, static_cast<int>(b.cellSize)));
}

TEST(WordFilterTest, ExactAndStemEntries) {
    // A plain entry matches the whole word only, while a starred one also matches longer words
    // that begin with it. Text after a hash, blank lines and spaces around an entry are dropped.
    const WordFilter f = WordFilter::Parse("# comment\nspic\nfoo*  # trailing comment\n\n  bar \n");
    EXPECT_TRUE(f.Matches("spic"));
    EXPECT_TRUE(f.Matches("SPIC"));
    EXPECT_FALSE(f.Matches("spice"));
    EXPECT_TRUE(f.Matches("foo"));
    EXPECT_TRUE(f.Matches("foobar"));
    EXPECT_FALSE(f.Matches("fo"));
    EXPECT_TRUE(f.Matches("bar"));
    // MatchesInside looks anywhere in the text, as needed for letters that happen to stand next to
    // each other; the second text contains only the first two letters of the stem.
    EXPECT_TRUE(f.MatchesInside("XXFOOX"));
    EXPECT_FALSE(f.MatchesInside("XFOX"));
}

TEST(WordFilterTest, BuiltInListsAreLoaded) {
    EXPECT_FALSE(Blocklist().Exact().empty());
    EXPECT_FALSE(Blocklist().Prefixes().empty());
    EXPECT_FALSE(NotAnswers().Exact().empty());
    // Ordinary words that must stay usable: an entry that matches too widely would show up here.
    EXPECT_FALSE(Blocklist().Matches("spice"));
    EXPECT_FALSE(Blocklist().Matches("squawk"));
    EXPECT_FALSE(Blocklist().Matches("farther"));
}

TEST(WordFilterTest, RatedListLinesAndOddLines) {
    // Quoted entries may contain spaces, and the comma may be missing. The opening and closing
    // lines, the line without a rating and the one rated 7 are skipped, which leaves three.
    const auto rated = ParseRatedWords(
        "export const cuss = {\n  abbo: 1,\n  'alligator bait': 2,\n  zigabos: 2\n  bad line\n  odd: 7,\n}\n");
    ASSERT_EQ(rated.size(), 3u);
    EXPECT_EQ(rated[0].word, "abbo");
    EXPECT_EQ(rated[0].rating, 1);
    EXPECT_EQ(rated[1].word, "alligator bait");
    EXPECT_EQ(rated[2].word, "zigabos");
    EXPECT_EQ(rated[2].rating, 2);
}

// How the registry's ratings, our exceptions and our lists combine, on words they decide.
TEST(WordFilterTest, RegistryRatingsWithOurExceptions) {
    // Makes sure the rated list was really loaded; an empty one would leave the cases below to our
    // own lists.
    ASSERT_GT(RatedProfanity().size(), 1000u);
    struct Case {
        const char* word;
        bool blocked;
        bool notAnswer;
    };
    // Rating 2 appears with all three outcomes: blocked, bonus word only, and allowed. The rating
    // alone therefore does not decide, and a change to the exceptions can flip a row.
    const Case cases[] = {
        {"fellatio", true, false},  // rated 2
        {"bunghole", true, false},  // rated 2
        {"cumming", true, false},   // rated 2
        {"rimming", true, false},   // rated 2
        {"pegging", true, false},   // ours: reads as an inflection of "peg"
        {"stupid", false, false},   // rated 2, an ordinary word
        {"idiot", false, true},     // rated 2, mild: a bonus word only
        {"bestial", false, true},   // rated 1
        {"grope", false, true},     // ours
        {"humping", false, true},   // ours
        {"trap", false, false},     // rated 1, an ordinary word
        {"beaver", false, false},   // rated 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Blocklist().Matches(c.word), c.blocked);
        // For a blocked word the second list is not consulted, so notAnswer in its row has no
        // effect.
        if (!c.blocked) {
            EXPECT_EQ(NotAnswers().Matches(c.word), c.notAnswer);
        }
    }
}

TEST(WordRanksTest, RanksByCountIgnoringCase) {
    // Sorted by count the order is you 90, zebra 70, Peter 50, absent 50, absents 1. Peter stands
    // before absent in the file and so gets rank 3.
    const WordRanks r = WordRanks::FromJson(nlohmann::json::parse(R"([
        {"word": "you", "count": 90}, {"word": "Peter", "count": 50}, {"word": "absent", "count": 50},
        {"word": "zebra", "count": 70}, {"word": "absents", "count": 1}])"));
    EXPECT_EQ(r.Size(), 5);
    EXPECT_EQ(r.Rank("you"), 1);
    EXPECT_EQ(r.Rank("ZEBRA"), 2);  // counts decide, not the order of the file
    EXPECT_EQ(r.Rank("peter"), 3);  // ties keep the order of the file
    EXPECT_EQ(r.Rank("absent"), 4);
    EXPECT_EQ(r.Rank("absents"), 5);  // an inflection has its own rank
    EXPECT_EQ(r.Rank("absented"), kUnranked);
    // The lookup ignores case, but the list still remembers that the word was written with a
    // capital.
    EXPECT_TRUE(r.MostlyCapitalised("peter"));
    EXPECT_FALSE(r.MostlyCapitalised("absent"));
}

TEST(WordRanksTest, RejectsMalformedLists) {
    const char* bad[] = {
        R"({"word": "you", "count": 1})",  // not an array
        R"([])",
        R"([{"word": "you"}])",
        R"([{"word": "", "count": 3}])",
        R"([{"word": "you", "count": -1}])",
        R"([{"word": "you", "count": 1.5}])",
        R"([{"word": 7, "count": 1}])",
        R"(["you"])",
    };
    for (const char* doc : bad) {
        SCOPED_TRACE(doc);
        // All these texts are valid JSON, so the parser accepts them and the error has to come
        // from FromJson. The JSON library's own exceptions do not derive from std::runtime_error,
        // so one that slipped through would fail the test.
        EXPECT_THROW(WordRanks::FromJson(nlohmann::json::parse(doc)), std::runtime_error);
    }
    EXPECT_THROW(WordRanks::Load("/nonexistent/frequency.json"), std::runtime_error);
}

TEST(AnswerChoiceTest, RarityCostIsSixteenTimesLog2) {
    EXPECT_EQ(RarityCost(1), 0);
    EXPECT_EQ(RarityCost(2), 16);
    EXPECT_EQ(RarityCost(1024), 160);
    EXPECT_EQ(RarityCost(3), 25);  // 16 * log2(3) = 25.4
    // 16 * log2(30000) is about 237.96, so the cost is cut down to a whole number, not rounded.
    EXPECT_EQ(RarityCost(30000), 237);
    // A higher rank must never cost less, although neighbouring ranks may share a cost after the
    // cut.
    for (int r = 1; r < 70000; r += 7) ASSERT_LE(RarityCost(r), RarityCost(r + 7));
}

// The letters A, D, E, R with made-up ranks in the spirit of the corpus: ARE very common, the
// four-letter words common, ERA and RED less so.
const std::vector<AnswerCandidate> kDear = {
    {"are", 20}, {"read", 400}, {"dear", 450}, {"red", 900}, {"dare", 3000}, {"ear", 1800}, {"era", 5000},
};

TEST(AnswerChoiceTest, LongerEverydayWordsBeatRarerShortOnes) {
    // The result is in capitals, shorter words first and alphabetical within a length, whatever
    // the order of the candidates.
    EXPECT_EQ(ChooseAnswers(kDear, 4, 3), (std::vector<std::string>{"ARE", "DEAR", "READ"}));
    // The last place goes to DARE at rank 3000 and not to EAR at 1800. By RarityCost that is 184
    // against 173, so the extra letter outweighs a difference of 11.
    EXPECT_EQ(ChooseAnswers(kDear, 4, 5), (std::vector<std::string>{"ARE", "RED", "DARE", "DEAR", "READ"}));
}

TEST(AnswerChoiceTest, KeepsAShorterWordAndNeedsAFullLengthOne) {
    // The three full-length words rank 1 to 3 and could fill all the places. One place still goes
    // to ERA at rank 9000, and DARE, the rarest of the three, drops out.
    const std::vector<AnswerCandidate> manyFull = {{"read", 1}, {"dear", 2}, {"dare", 3}, {"era", 9000}};
    EXPECT_EQ(ChooseAnswers(manyFull, 4, 3), (std::vector<std::string>{"ERA", "DEAR", "READ"}));
    // Two candidates would be enough for two places, but neither uses all 4 letters, so no answers
    // are chosen at all.
    const std::vector<AnswerCandidate> noFull = {{"are", 1}, {"ear", 2}};
    EXPECT_TRUE(ChooseAnswers(noFull, 4, 2).empty());
}

TEST(AnswerChoiceTest, PluralOfAnotherAnswerComesLast) {
    // CATS has the best rank, yet as the plural of CAT it is taken only after the others. The
    // four-letter place goes to CAST at rank 2000.
    const std::vector<AnswerCandidate> cats = {{"cats", 900}, {"cat", 1000}, {"cast", 2000}, {"act", 1500}};
    EXPECT_EQ(ChooseAnswers(cats, 4, 3), (std::vector<std::string>{"ACT", "CAT", "CAST"}));
}

TEST(LetterTest, SpellingRespectsLetterCounts) {
    const LetterCounts pool = *CountLetters("LETTER");
    EXPECT_TRUE(SpelledFrom("TREE", pool));
    EXPECT_TRUE(SpelledFrom("LETTER", pool));
    EXPECT_FALSE(SpelledFrom("LETTERS", pool));
    EXPECT_FALSE(SpelledFrom("TITLE", pool));  // one I too many
    // The key is the letters sorted and in capitals, so words made of the same letters share it.
    EXPECT_EQ(LetterSetKey("tac"), "ACT");
    EXPECT_FALSE(CountLetters("CAN'T").has_value());
}

// A catalogue that passes the checks, for the tests to break in one place at a time. The second
// level leaves out validWords, which must read as an empty list.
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
    // The only part has 2 levels, which the default minimum would report.
    rules.minPartLevels = 1;
    const std::vector<std::string> extra = {"ACT", "ATE", "CAT", "EAT", "TEA"};
    // With no problems at the start, whatever is found below comes from the edits.
    EXPECT_TRUE(CheckAll(cat, extra, rules).empty());

    Catalogue bad = cat;
    bad.levels[1].id = 3;                    // ids must run 1, 2, 3, ...
    bad.levels[1].letters = "TEA";           // the wheel spells an answer
    bad.levels[1].answers = {"TEA", "TEE"};  // TEE needs two Es, and is no bonus word
    // Each check appends to the list it is given, so separate lists keep the counts apart.
    Problems ids;
    CheckIds(bad, ids);
    EXPECT_EQ(ids.size(), 1u);
    Problems words;
    CheckLevelWords(bad, rules, words);
    // One problem is the wheel spelling TEA, the other is TEE, which the letters T, E, A cannot
    // form.
    EXPECT_EQ(words.size(), 2u);
    Problems inExtra;
    CheckExtra(bad, extra, rules, inExtra);
    // TEE is the one answer missing from the extra words; TEA, ACT and CAT are listed.
    EXPECT_EQ(inExtra.size(), 1u);

    Catalogue repeat = cat;
    // CTA and the first level's TCA both sort to ACT, so the levels differ in spelling only.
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
    // Switches off the complaint about the part's size, so the wrong sum is the only problem left
    // to count.
    loose.minPartLevels = 1;
    Problems q;
    CheckParts(cat, loose, q);  // sums to 3 but there are 2 levels
    EXPECT_EQ(q.size(), 1u);
}

TEST(CheckTest, AnswersMustRankWithinTheLimits) {
    const Catalogue cat = CatalogueFromJson(SmallCatalogue());
    // Ranks follow the position: eat 1, tea 2, cat 3, ate 4, act 5.
    const WordRanks ranks = WordRanks::FromOrder({"eat", "tea", "cat", "ate", "act"});
    CheckRules rules;
    // Only level 1 is held to the stricter limit. There CAT at 3 passes and ACT at 5 does not,
    // while the words of level 2 all lie within 5.
    rules.firstLevels = 1;
    rules.firstLevelsRankLimit = 4;  // ACT (5) is too rare for the first level
    rules.answerRankLimit = 5;
    Problems p;
    CheckAnswerFrequency(cat, ranks, rules, p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find("ACT ranks 5"), std::string::npos) << p[0];

    // Without ate, ACT moves up to rank 4 and passes, which leaves the unlisted word as the only
    // problem.
    const WordRanks partial = WordRanks::FromOrder({"eat", "tea", "cat", "act"});
    rules.firstLevelsRankLimit = 5;
    Problems q;
    CheckAnswerFrequency(cat, partial, rules, q);  // ATE is not listed
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NE(q[0].find("ATE is not in the frequency list"), std::string::npos) << q[0];
}

TEST(CheckTest, ExtraTextSplitsAtBars) {
    // The words keep their order, and the end of the text does not add an empty one.
    const auto words = ExtraWordsFromJson(nlohmann::json::parse(R"({"data": "CAT|ACT"})"));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], "CAT");
    EXPECT_EQ(words[1], "ACT");
}

}  // namespace
}  // namespace levelgen

namespace levelgen {
namespace {

TEST(CheckTest, DailyPoolKeepsOffTheChaptersAndNeverRepeats) {
    const Catalogue chapters = CatalogueFromJson(SmallCatalogue());  // sets ACT and AET
    // A year and a day of distinct three-letter sets without an A (so none is a chapter's).
    Catalogue pool;
    pool.version = "1";
    for (char a = 'B'; a <= 'Z'; ++a)
        for (char b = a; b <= 'Z'; ++b)
            for (char c = b; c <= 'Z' && static_cast<int>(pool.levels.size()) < kDaysInYear + 1; ++c) {
                Level l;
                l.id = static_cast<int>(pool.levels.size()) + 1;
                l.letters = std::string{c, a, b};
                pool.levels.push_back(l);
            }
    ASSERT_EQ(static_cast<int>(pool.levels.size()), kDaysInYear + 1);
    Problems ok;
    CheckDailyPool(pool, chapters, ok);
    EXPECT_TRUE(ok.empty()) << ok.front();

    Catalogue bad = pool;
    bad.levels[3].letters = "TAC";                // a chapter level's letters, in another order
    bad.levels[7].letters = bad.levels[5].letters;  // the same puzzle twice
    bad.levels.pop_back();                          // less than a year and a day
    Problems p;
    CheckDailyPool(bad, chapters, p);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NE(p[0].find("fewer than a year"), std::string::npos) << p[0];
    EXPECT_NE(p[1].find("chapter level"), std::string::npos) << p[1];
    EXPECT_NE(p[2].find("repeats the letters of puzzle #6"), std::string::npos) << p[2];
}

}  // namespace
}  // namespace levelgen
