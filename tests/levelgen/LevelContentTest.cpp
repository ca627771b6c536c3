// The committed catalogue keeps the invariants the game and the player rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/BoardLayout.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/WordFrequency.h"
#include "tools/meanings/MeaningsBuilder.h"

namespace levelgen {
namespace {

class LevelContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        cat_ = new Catalogue(LoadCatalogue(ZC_LEVELS_JSON));
        extra_ = new std::vector<std::string>(LoadExtraWords(ZC_EXTRA_JSON));
    }
    static void TearDownTestSuite() {
        delete cat_;
        delete extra_;
        cat_ = nullptr;
        extra_ = nullptr;
    }

    static std::string Report(const Problems& p) {
        std::string s;
        for (const auto& line : p) s += line + "\n";
        return s;
    }

    static Catalogue* cat_;
    static std::vector<std::string>* extra_;
    const CheckRules rules_{};
};

Catalogue* LevelContentTest::cat_ = nullptr;
std::vector<std::string>* LevelContentTest::extra_ = nullptr;

TEST_F(LevelContentTest, HasAtLeastSixThousandLevels) {
    EXPECT_GE(cat_->levels.size(), 6000u);
    Problems p;
    CheckHeader(*cat_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, IdsAreConsecutiveFromOne) {
    Problems p;
    CheckIds(*cat_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, SubChaptersHoldTenToTwentyLevelsAndCoverAll) {
    Problems p;
    CheckParts(*cat_, rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, AnswersAreSpelledFromTheLettersWithAFullLetterAnswer) {
    Problems p;
    CheckLevelWords(*cat_, rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, EveryBoardIsReadable) {
    Problems p;
    CheckBoardFit(*cat_, rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, NoLetterSetRepeatsWithinTwoHundredLevels) {
    Problems p;
    CheckLetterSetRepeats(*cat_, rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, EveryAnswerAndValidWordIsABonusWord) {
    Problems p;
    CheckExtra(*cat_, *extra_, rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, NoBlockedWordAnywhere) {
    Problems p;
    CheckBlocked(*cat_, *extra_, p);
    CheckAnswerPolicy(*cat_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

// No answer whose everyday sense sits beside a crude one, by WordNet's senses.
TEST_F(LevelContentTest, NoAnswerHasACrudeSenseBesideItsEverydayOne) {
    meanings::WordNet wordnet;
    std::string error;
    ASSERT_TRUE(wordnet.Load(ZC_WORDNET_DIR, &error)) << error;
    Problems p;
    CheckDoubleMeanings(*cat_, wordnet, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, AnswersAreEverydayWordsByTheFrequencyList) {
    Problems p;
    CheckAnswerFrequency(*cat_, WordRanks::Load(DefaultFrequencyListPath()), rules_, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

// The daily puzzles: a year and a day or more, none with a chapter level's letters or another
// puzzle's, every word check of the chapters but their first-level limits, no crude sense.
TEST_F(LevelContentTest, DailyPoolKeepsEveryRule) {
    const Catalogue pool = LoadCatalogue(ZC_DAILY_JSON);
    const WordRanks ranks = WordRanks::Load(DefaultFrequencyListPath());
    Problems p = CheckDaily(pool, *cat_, *extra_, &ranks);
    meanings::WordNet wordnet;
    std::string error;
    ASSERT_TRUE(wordnet.Load(ZC_WORDNET_DIR, &error)) << error;
    CheckDoubleMeanings(pool, wordnet, p);
    EXPECT_TRUE(p.empty()) << Report(p);
}

TEST_F(LevelContentTest, WheelStartsAtThreeLettersAndReachesSeven) {
    ASSERT_FALSE(cat_->levels.empty());
    EXPECT_EQ(cat_->levels.front().letters.size(), 3u);
    std::size_t most = 0;
    for (const auto& l : cat_->levels) most = std::max(most, l.letters.size());
    EXPECT_GE(most, 7u);
    // The first sub-chapter asks for a handful of words, not a wall of them, and does not stay with
    // three-letter anagrams: by its end a board mixes three- and four-letter words.
    bool mixed = false;
    for (int i = 0; i < cat_->parts.front().numLevels; ++i) {
        const auto& answers = cat_->levels[i].answers;
        EXPECT_GE(answers.size(), 2u);
        EXPECT_LE(answers.size(), 5u);
        mixed = mixed || (answers.front().size() == 3 && answers.back().size() == 4);
    }
    EXPECT_TRUE(mixed);
}

}  // namespace
}  // namespace levelgen

namespace levelgen {
namespace {

// The generator accepts a level by its exact integer verdict; the game lays the board out in floats.
// For every committed level both must agree that the cells are readable, or a level the generator
// let through would show smaller letters than it planned for.
TEST_F(LevelContentTest, GeneratorFitVerdictMatchesTheGamesLayout) {
    const float minCell = static_cast<float>(core::BoardLayout::kMinReadableCell);
    int disagreements = 0;
    for (const auto& level : cat_->levels) {
        const core::BoardLayout game = core::BoardLayout::Compute(
            level.answers, core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight);
        if (std::abs(game.cellSize - minCell) < 1e-3f) continue;  // on the edge, float rounding decides
        const bool gameReadable = game.cellSize >= minCell;
        if (gameReadable != FitsReadably(level.answers)) {
            ADD_FAILURE() << "level " << level.id << ": generator " << FitsReadably(level.answers)
                          << ", game cell " << game.cellSize;
            if (++disagreements > 5) break;
        }
    }
}

}  // namespace
}  // namespace levelgen
