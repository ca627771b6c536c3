#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/CatalogueReader.h"
#include "core/Catalogue.h"
#include "core/CatalogueLoader.h"
#include "core/Global.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/Log.h"

using namespace core;

namespace {

const std::string kFixtureDir = ZC_CORE_TEST_DATA;

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCoreState();
        std::string error;
        auto data = CatalogueLoader::ParseLevelData(ReadFile(kFixtureDir + "/catalogue.json"), &error);
        ASSERT_TRUE(data) << error;
        catalogue = Catalogue::FromLevelData(*data);
    }
    void TearDown() override { ResetCoreState(); }

    Catalogue catalogue;

    static std::vector<int> Ids(std::span<const CatalogueLevel> levels) {
        std::vector<int> ids;
        for (const auto& level : levels) ids.push_back(level.id);
        return ids;
    }
};

// The fixture has 12 sub-chapters with num_levels 2,1,0,3,1,1,1,1,1,1,2,3 over 16 levels.
TEST_F(CatalogueTest, TwelvePartsMakeThreeChaptersOfFiveFiveAndTwo) {
    ASSERT_EQ(catalogue.Chapters().size(), 3u);
    const std::vector<std::string> names = {"Chapter 1", "Chapter 2", "Chapter 3"};
    const std::vector<std::size_t> sizes = {5, 5, 2};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(catalogue.Chapters()[k].name, names[k]);
        EXPECT_EQ(catalogue.Chapters()[k].id, static_cast<int>(k + 1));
        EXPECT_EQ(catalogue.Chapters()[k].parts.size(), sizes[k]);
        EXPECT_EQ(catalogue.Chapters()[k].num_parts, 0);
    }
    EXPECT_EQ(catalogue.Chapters()[1].parts[0].name, "Sub 6");
    EXPECT_EQ(catalogue.Chapters()[2].parts[1].name, "Sub 12");
}

TEST_F(CatalogueTest, EachPartGetsTheSliceAfterTheEarlierParts) {
    const std::vector<std::vector<int>> expected = {
        {1, 2}, {3},  {},   {4, 5, 6}, {7},      {8},
        {9},    {10}, {11}, {12},      {13, 14}, {15, 16}};  // the last part asks for 3; only 2 are left
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Ids(catalogue.GetLevels(static_cast<int>(i))), expected[i]);
        EXPECT_EQ(Ids(catalogue.Chapters()[i / 5].parts[i % 5].levels), expected[i]);
    }
    EXPECT_TRUE(catalogue.GetLevels(12).empty());
    EXPECT_TRUE(catalogue.GetLevels(-1).empty());
}

TEST_F(CatalogueTest, LoadFlattensAnswersAndValidWords) {
    const GameLevel first = Utils::Load(catalogue, 0, 0, 0);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.word, "TCA");
    EXPECT_EQ(first.answers, "CAT|ACT|");
    EXPECT_EQ(first.validWords, "");  // absent in the text

    const GameLevel second = Utils::Load(catalogue, 0, 0, 1);
    EXPECT_EQ(second.answers, "DOG|GOD|");
    EXPECT_EQ(second.validWords, "DO|GO|");
    EXPECT_EQ(Utils::Load(catalogue, 1, 0, 0).level, 8);
    EXPECT_EQ(Utils::Load(catalogue, 2, 1, 1).level, 16);
}

TEST_F(CatalogueTest, TriplesWithoutALevelGiveTheEmptyRecord) {
    const int triples[][3] = {{3, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (const auto& t : triples) {
        SCOPED_TRACE(testing::Message() << t[0] << "_" << t[1] << "_" << t[2]);
        EXPECT_EQ(Utils::Load(catalogue, t[0], t[1], t[2]), GameLevel{});
    }
}

TEST_F(CatalogueTest, NumLevelsAndCurrentLevelNumbers) {
    EXPECT_EQ(Utils::GetNumLevels(catalogue, 0, 3), 3);
    EXPECT_EQ(Utils::GetNumLevels(catalogue, 2, 1), 3);
    EXPECT_EQ(Utils::GetNumLevels(catalogue, 2, 2), 0);
    EXPECT_EQ(Utils::GetNumLevels(catalogue, 9, 0), 0);

    Prefs::SetUnlockedChapter(1);
    Prefs::SetUnlockedSubChapter(0);
    Prefs::SetUnlockedLevel(0);
    EXPECT_EQ(Global::GetCurrentLevel(catalogue), 8);
    EXPECT_EQ(Utils::GetLevel(catalogue, {0, 3, 2}), 6);
}

TEST(CatalogueParse, MembersByNameWithDefaultsAndTypeErrors) {
    std::string error;
    auto partial =
        CatalogueLoader::ParseLevelData(R"({"parts":[{"name":"A","num_levels":1}],"levels":[{"id":4}],"x":[]})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->version, "");
    EXPECT_EQ(partial->parts[0].id, 0);
    EXPECT_TRUE(partial->levels[0].answers.empty());

    EXPECT_FALSE(CatalogueLoader::ParseLevelData(R"({"levels":[{"id":"four"}]})", &error));
    EXPECT_NE(error.find("levels[0].id"), std::string::npos) << error;
    EXPECT_FALSE(CatalogueLoader::ParseLevelData("{\"levels\": [", &error));
}

// The streaming catalogue reader must read every text exactly as the record reader does.
TEST(CatalogueParse, StreamingReaderAgreesWithTheRecordReader) {
    const std::string texts[] = {
        ReadFile(kFixtureDir + "/catalogue.json"),
        R"({"version":null,"parts":null,"x":{"deep":[1,{"a":[true,null,2.5]}]},"levels":[{"id":3,"more":{}}]})",
        R"({"levels":[{"id":1}],"levels":[{"id":2,"answers":["A"],"answers":["B"]}]})",
        // A member given twice: the last value wins, whatever the earlier one was.
        R"({"version":5,"version":"1.0"})",
        R"({"version":"1.0","version":5})",
        R"({"levels":[{"id":1}],"levels":null})",
        R"({"levels":[{"id":"x","letters":"AB","id":2}]})",
        R"({"parts":[{"num_levels":1,"num_levels":-1}],"parts":[{"num_levels":2}]})",
        R"({"parts":[{"id":-2147483648,"num_levels":2147483647}]})",
        R"({"levels":[{"id":"four"}]})",
        R"({"parts":"all"})",
        R"({"parts":[1]})",
        R"({"parts":[null]})",
        R"({"levels":[{"answers":["A",1]}]})",
        R"({"levels":[{"validWords":{}}]})",
        R"({"levels":[{"letters":["A"]}]})",
        R"({"version":5})",
        R"({"total_levels":3000000000})",
        R"({"total_levels":-3000000000})",
        R"({"total_levels":18446744073709551615})",
        R"({"levels":[{"id":1.5}]})",
        R"({"levels":[{"id":true}]})",
        "[]",
        "null",
        "5",
        "\"text\"",
        "",
        "{\"levels\": [",
        "{} x",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        LevelData streamed, recorded;
        std::string streamedError, recordedError;
        const auto fast = CatalogueLoader::ParseLevelData(text, &streamedError);
        const bool slowOk = engine::Json::FromJson(text, recorded, &recordedError);
        ASSERT_EQ(fast.has_value(), slowOk) << streamedError << " / " << recordedError;
        if (slowOk) {
            EXPECT_TRUE(*fast == recorded);
        } else {
            EXPECT_EQ(streamedError, recordedError);
        }
    }
}

// The simdjson reader must never accept a text the streaming reader refuses, nor read one
// differently; what it refuses goes to the streaming reader, so the answer is always today's.
TEST(CatalogueParse, FastReaderAgreesWithTheStreamingReaderOnTheCorpus) {
    // Besides whole files, these are spots where JSON readers tend to differ: -0, an exponent in
    // an integer, a leading byte order mark, paired and lone surrogates, a bad literal inside an
    // unknown member, and a repeated key.
    std::vector<std::string> texts = {ReadFile(kFixtureDir + "/catalogue.json"),
                                      ReadFile(std::string(ZC_TEST_JSON_DIR) + "/levels.json"),
                                      ReadFile(kFixtureDir + "/extra.json"),
                                      R"({"levels":[{"id":-0}]})",
                                      R"({"levels":[{"id":1e2}]})",
                                      "\xEF\xBB\xBF{\"levels\":[]}",
                                      R"({"levels":[{"letters":"\u00e9\ud83d\ude00"}]})",
                                      R"({"levels":[{"letters":"\ud800"}]})",
                                      R"({"x":[tru],"levels":[]})",
                                      R"({"data":"A|B","data":null})"};
    for (const auto& entry : std::filesystem::directory_iterator(ZC_JSON_CORPUS_DIR))
        texts.push_back(ReadFile(entry.path().string()));
    // Damaged copies of the fixture: cut short, and one byte changed at a time.
    const std::string fixture = texts[0];
    // Each seventh offset gives one cut copy and seven altered ones, which bounds the number of
    // texts; offset 0 adds the empty text. The fixture is held as a copy because push_back may
    // move the elements of texts.
    for (std::size_t at = 0; at < fixture.size(); at += 7) {
        texts.push_back(fixture.substr(0, at));
        for (const char c : {'"', '{', ']', '1', '-', '\\', '\0'}) {
            std::string damaged = fixture;
            damaged[at] = c;
            texts.push_back(damaged);
        }
    }
    int accepted = 0;
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        LevelData fast, streamed, combined;
        std::string streamedError, combinedError;
        const bool fastOk = ReadLevelDataFast(text, fast);
        const bool streamedOk = ReadLevelDataStreaming(text, streamed, &streamedError);
        // The check runs one way: when the fast reader refuses a text, nothing is demanded of it,
        // even if the streaming reader accepts the same text.
        if (fastOk) {
            ++accepted;
            ASSERT_TRUE(streamedOk) << streamedError;
            EXPECT_TRUE(fast == streamed);
        }
        // The combined reader must match the streaming one in outcome, records and message,
        // whichever path it took inside.
        ASSERT_EQ(ReadLevelData(text, combined, &combinedError), streamedOk);
        if (streamedOk)
            EXPECT_TRUE(combined == streamed);
        else
            EXPECT_EQ(combinedError, streamedError);

        // The same texts also go through the extra-words reader, this time measured against the
        // record reader.
        ExtraData extra, recorded;
        std::string extraError, recordedError;
        const bool extraOk = ReadExtraData(text, extra, &extraError);
        ASSERT_EQ(extraOk, engine::Json::FromJson(text, recorded, &recordedError));
        if (extraOk)
            EXPECT_EQ(extra, recorded);
        else
            EXPECT_EQ(extraError, recordedError);
    }
    // Without a minimum, a fast reader that refused every text would pass all the checks above.
    EXPECT_GT(accepted, 100);  // the fast path does take the texts that are fine
}

TEST(CatalogueParse, LimitsBoundAHostileCatalogue) {
    std::string many = R"({"parts":[)";
    for (std::size_t i = 0; i <= kMaxCatalogueParts; ++i) many += i ? ",{}" : "{}";
    many += "]}";
    std::string error;
    EXPECT_FALSE(CatalogueLoader::ParseLevelData(many, &error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    EXPECT_FALSE(CatalogueLoader::ParseLevelData(std::string(kMaxCatalogueBytes + 1, ' '), &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
}

TEST(ExtraWords, EveryPieceOnceEmptyOnesIncluded) {
    const auto words = CatalogueLoader::BuildExtraWords("AB|CD||AB");
    EXPECT_EQ(words, (WordSet{"AB", "CD", ""}));
    EXPECT_EQ(words.size(), 3u);
    EXPECT_FALSE(words.contains("ab"));
    EXPECT_FALSE(words.contains("ABCD"));
    EXPECT_EQ(CatalogueLoader::BuildExtraWords("cat"), (WordSet{"cat"}));
    EXPECT_EQ(CatalogueLoader::BuildExtraWords("|"), (WordSet{""}));
}

// The start-up entry point over packaged resources in a temporary root.
class LoadCatalogueTest : public ::testing::Test {
  protected:
    TempDir root;
    void SetUp() override {
        ResetCoreState();
        // The temporary root is the only search path, so a resource that a case does not pack is
        // really absent.
        engine::Resources::SetSearchPaths({root.path()});
    }
    void TearDown() override { ResetCoreState(); }
    // Enciphered on writing, because the loader deciphers what it reads.
    void PackLevels(const std::string& json) { WriteEnciphered(root / "data/levels.bytes", json); }
    void PackExtra(const std::string& json) { WriteEnciphered(root / "data/extra.bytes", json); }
};

TEST_F(LoadCatalogueTest, LoadsLevelsAndBonusWords) {
    PackLevels(ReadFile(kFixtureDir + "/catalogue.json"));
    PackExtra(ReadFile(kFixtureDir + "/extra.json"));
    std::string error;
    const auto catalogue = CatalogueLoader::Load(&error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_TRUE(catalogue->IsLoaded());
    EXPECT_EQ(catalogue->Chapters().size(), 3u);
    EXPECT_EQ(catalogue->Levels().size(), 16u);
    EXPECT_EQ(catalogue->ExtraWords().size(), 3u);
}

TEST_F(LoadCatalogueTest, MissingBonusWordsStillLoadTheLevels) {
    PackLevels(ReadFile(kFixtureDir + "/catalogue.json"));
    const auto catalogue = CatalogueLoader::Load();
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(catalogue->ExtraWords().empty());
}

TEST_F(LoadCatalogueTest, UnusableLevelsFailWithAReason) {
    struct Case {
        const char* name;
        std::string plain;  // packaged enciphered; empty = no resource
        bool enciphered;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "", true, "missing"},
        {"not enciphered", R"({"parts":[{"num_levels":1}],"levels":[{"id":1}]})", false, "decipher"},
        {"not JSON", "levels!", true, "not a level catalogue"},
        {"wrong type", R"({"parts":"all"})", true, "parts"},
        {"no parts", R"({"levels":[{"id":1}]})", true, "no sub-chapters"},
        {"no levels", R"({"parts":[{"num_levels":1}]})", true, "no levels"},
        {"negative count", R"({"parts":[{"num_levels":-2}],"levels":[{"id":1}]})", true, "negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root / "data");
        if (!c.plain.empty()) {
            if (c.enciphered)
                PackLevels(c.plain);
            else
                WriteFile(root / "data/levels.bytes", c.plain);
        }
        const int errorsBefore = engine::Log::Count(engine::LogLevel::Error);
        std::string error;
        EXPECT_FALSE(CatalogueLoader::Load(&error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_GT(engine::Log::Count(engine::LogLevel::Error), errorsBefore);
    }
}

}  // namespace
