#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "CoreTestSupport.h"
#include "core/PlayState.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

using namespace core;
using engine::PlayerPrefs;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCoreState(); }
    void TearDown() override { ResetCoreState(); }
};

TEST_F(PrefsTest, DefaultsOfAFreshStore) {
    EXPECT_EQ(Prefs::UnlockedChapter(), 0);
    EXPECT_EQ(Prefs::UnlockedSubChapter(), 0);
    EXPECT_EQ(Prefs::UnlockedLevel(), 0);
    EXPECT_EQ(Prefs::ExtraTarget(), 5);
    EXPECT_EQ(Prefs::ExtraProgress(), 0);
    EXPECT_TRUE(Prefs::GetBool(PrefKeys::kMusicEnabled, true));
    EXPECT_TRUE(Prefs::GetBool(PrefKeys::kSoundEnabled, true));
    EXPECT_FALSE(Prefs::GetBool(PrefKeys::kBuyItem));
    EXPECT_EQ(Prefs::GetDouble(PrefKeys::kGameCash), 0.0);
    EXPECT_EQ(PlayState().Cash(), 0.0);
    EXPECT_TRUE(Prefs::GetPanWordIndexes(0, 0, 0).empty());
    // Splitting an empty text here gives one empty string, not an empty list, so callers cannot
    // use empty() to see that nothing is stored. The word indexes above do give an empty list.
    EXPECT_EQ(Prefs::GetExtraWords(0, 0, 0), std::vector<std::string>{""});
    EXPECT_EQ(Prefs::LevelProgress(), std::vector<std::string>{""});
    EXPECT_EQ(Prefs::GetNumHint(1, 2, 3), 0);
    EXPECT_EQ(Prefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::GetString("none"), "");
    EXPECT_TRUE(Prefs::IsLastLevel({0, 0, 0}));  // a new player's furthest position is (0, 0, 0)
}

TEST_F(PrefsTest, BooleansAsOneOrZeroWithBothReadingStyles) {
    EXPECT_TRUE(Prefs::GetBool("flag", true));
    EXPECT_FALSE(Prefs::GetBool("flag", false));
    // The default counts only while the key is absent. Once something is stored, only 1 means
    // true, so 2 and -1 read as false even with a default of true.
    for (int stored : {0, 2, -1}) {
        Prefs::SetInt("flag", stored);
        EXPECT_FALSE(Prefs::GetBool("flag", true)) << stored;
    }
    Prefs::SetBool("flag", true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    EXPECT_TRUE(Prefs::GetBool("flag", false));
    Prefs::SetBool("flag", false);
    // The default of 7 proves that a 0 was really stored: an absent key would return 7.
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 7), 0);
    Utils::SetBuyItem();
    EXPECT_TRUE(Prefs::GetBool(PrefKeys::kBuyItem));
}

TEST_F(PrefsTest, DoublesRoundTripExactlyThroughShortestText) {
    const double values[] = {0.1, 1.0 / 3.0, 95.07, -2.5, 0.0, 1e21, 5e-324, DBL_MAX, 123456.789012345};
    for (double v : values) {
        SCOPED_TRACE(v);
        Prefs::SetDouble("cash", v);
        const double back = Prefs::GetDouble("cash");
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
    }
    EXPECT_EQ(Prefs::DoubleToString(0.1), "0.1");
    EXPECT_EQ(Prefs::DoubleToString(100), "100");
    PlayState().SetCash(12.34, {LedgerReason::Script});
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kGameCash), "12.34");
    EXPECT_EQ(Prefs::GetDouble("absent", 2.5), 2.5);
}

TEST_F(PrefsTest, DoubleTextsThatReadAndThatDoNot) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // A comma is read as the decimal point, so "0,25" is 0.25 and not 25, and a text with two
    // separators is refused. Spaces around a number are ignored, but a lone space is unreadable,
    // while an empty text reads as 0.
    const Case cases[] = {
        {"", 0.0},
        {"0.1", 0.1},
        {"1E+21", 1e21},
        {" 2.5 ", 2.5},
        {"0,25", 0.25},
        {"+3", 3.0},
        {"-0.5", -0.5},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"0.1x", std::nullopt},
        {"1,5.0", std::nullopt},
        {" ", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Prefs::TryStringToDouble(c.text), c.value);
    }
    // This variant turns unreadable text into 0.0, so only TryStringToDouble can tell a damaged
    // value from a real zero.
    EXPECT_EQ(Prefs::StringToDouble("abc"), 0.0);
}

// A damaged stored amount reads as the caller's default, is reported, and is not overwritten.
TEST_F(PrefsTest, UnreadableStoredDoubleReadsAsTheDefault) {
    PlayerPrefs::SetString(PrefKeys::kGameCash, "12..5");
    const int warnings = engine::Log::Count(engine::LogLevel::Warning);
    EXPECT_EQ(Prefs::GetDouble(PrefKeys::kGameCash, 7.5), 7.5);
    EXPECT_EQ(PlayState().Cash(), 0.0);
    // There is one warning per read: the first from GetDouble, the second from PlayState, which
    // reads the same key.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 2);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find(PrefKeys::kGameCash), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kGameCash), "12..5");
}

TEST_F(PrefsTest, PerLevelKeysAndLists) {
    // The key is the prefix followed by chapter, sub-chapter and level, here 0, 2 and 7. Changing
    // this form would cut players off from the progress they have stored.
    EXPECT_EQ(PrefKeys::PerLevel(PrefKeys::kPanWordIndexesPrefix, 0, 2, 7),
              "zentrix_pan_word_indexes_v3_0_2_7");
    Prefs::SetPanWordIndexes(0, 2, 7, {2, 0, 1});
    EXPECT_EQ(PlayerPrefs::GetString("zentrix_pan_word_indexes_v3_0_2_7"), "2|0|1");
    EXPECT_EQ(Prefs::GetPanWordIndexes(0, 2, 7), (std::vector<int>{2, 0, 1}));
    PlayerPrefs::SetString("zentrix_pan_word_indexes_v3_0_2_7", "2||0|1|");
    EXPECT_EQ(Prefs::GetPanWordIndexes(0, 2, 7), (std::vector<int>{2, 0, 1}));
    // Empty pieces are skipped, as shown above, but a piece that is not a number voids the whole
    // list instead of leaving 2 and 1.
    PlayerPrefs::SetString("zentrix_pan_word_indexes_v3_0_2_7", "2|zz|1");
    EXPECT_TRUE(Prefs::GetPanWordIndexes(0, 2, 7).empty());

    Prefs::SetExtraWords(1, 0, 3, {"TEA", "EAT"});
    EXPECT_EQ(PlayerPrefs::GetString("zentrix_extra_words_1_0_3"), "TEA|EAT");
    EXPECT_EQ(Prefs::GetExtraWords(1, 0, 3), (std::vector<std::string>{"TEA", "EAT"}));
    PlayerPrefs::SetString(PrefKeys::kLevelProgress, "a||b");
    // Here the empty middle piece is kept, so "b" stays the third entry; dropping it would shift
    // each later entry.
    EXPECT_EQ(Prefs::LevelProgress(), (std::vector<std::string>{"a", "", "b"}));
    Prefs::SetLevelProgress({"10", "01"});
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kLevelProgress), "10|01");

    Prefs::AddToNumHint(0, 1, 2);
    Prefs::AddToNumHint(0, 1, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("zentrix_hint_count_used_0_1_2"), 2);
    // Returns the count after adding this visit, so the first call gives 1. Each scene name has
    // its own key.
    EXPECT_EQ(Utils::IncreaseNumofEnterScene("Home"), 1);
    EXPECT_EQ(Utils::IncreaseNumofEnterScene("Home"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("zentrix_numof_enter_scene_Home"), 2);
}

// The store is the only copy: a value written behind Prefs' back reads back as written.
TEST_F(PrefsTest, UnlockedPositionReadsTheStore) {
    PlayerPrefs::SetInt(PrefKeys::kUnlockedChapter, 3);
    EXPECT_EQ(Prefs::UnlockedChapter(), 3);
    PlayerPrefs::SetInt(PrefKeys::kUnlockedChapter, 8);
    EXPECT_EQ(Prefs::UnlockedChapter(), 8);

    Prefs::SetUnlockedLevel(4);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kUnlockedLevel), 4);
    EXPECT_EQ(Prefs::UnlockedLevel(), 4);

    PlayerPrefs::SetInt(PrefKeys::kUnlockedSubChapter, -5);
    EXPECT_EQ(Prefs::UnlockedSubChapter(), 0);  // a damaged value reads as the first sub-chapter

    Prefs::SetUnlockedChapter(3);
    Prefs::SetUnlockedSubChapter(0);
    // The position must equal the unlocked one in all three parts. Level 4 was stored further up,
    // so (3, 0, 4) matches, and the earlier level 3 does not.
    EXPECT_TRUE(Prefs::IsLastLevel({3, 0, 4}));
    EXPECT_FALSE(Prefs::IsLastLevel({3, 0, 3}));
}

TEST_F(PrefsTest, PerLevelRewardFlags) {
    const LevelPosition p{1, 4, 9};
    EXPECT_EQ(Prefs::GetIsGetCashReward(p), 0);
    Prefs::SetIsGetCashReward(p, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("zentrix_has_getcash_1_4_9"), 1);
    EXPECT_EQ(Prefs::GetIsGetCashReward(p), 1);
    // The neighbouring level still reads 0, so a reward taken on one level does not use up that of
    // another.
    EXPECT_EQ(Prefs::GetIsGetCashReward({1, 4, 8}), 0);
    Prefs::SetIsFirstLevel(p);
    EXPECT_EQ(PlayerPrefs::GetInt("zentrix_level_first_1_4_9"), 1);
    EXPECT_EQ(Prefs::GetIsFirstLevel(p), 1);
}

}  // namespace
