#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/testing/TempDir.h"
#include "tools/meanings/MeaningsBuilder.h"

namespace {
namespace fs = std::filesystem;

// A WordNet folder of a few synsets. Data lines are found by their byte offset, so the index lines
// are written after the data, with the offsets the data really has.
struct Synset {
    std::string part;   // noun, verb, adj, adv
    std::string key;    // how the index refers to it
    std::string words;  // "w_cnt word lex_id ..." as the data file has it
    std::string gloss;
};
struct IndexEntry {
    std::string part, lemma;
    int tagged;
    std::vector<std::string> synsets;
};

void WriteWordNet(const fs::path& dir, const std::vector<Synset>& synsets,
                  const std::vector<IndexEntry>& index,
                  const std::map<std::string, std::string>& exceptions) {
    std::map<std::string, std::string> data;
    std::map<std::string, std::size_t> offsets;
    for (const char* part : {"noun", "verb", "adj", "adv"}) data[part] = "  1 licence header line\n";
    for (const Synset& s : synsets) {
        std::string& d = data[s.part];
        offsets[s.key] = d.size();
        d += "00000000 00 n " + s.words + " 000 | " + s.gloss + "  \n";
    }
    for (const auto& [part, text] : data) std::ofstream(dir / ("data." + part)) << text;
    std::map<std::string, std::string> idx;
    for (const char* part : {"noun", "verb", "adj", "adv"}) idx[part] = "  1 licence header line\n";
    for (const IndexEntry& e : index) {
        std::string line = e.lemma + " x " + std::to_string(e.synsets.size()) + " 0 " +
                           std::to_string(e.synsets.size()) + " " + std::to_string(e.tagged);
        for (const std::string& k : e.synsets) (line += ' ') += std::to_string(offsets.at(k));
        idx[e.part] += line + "  \n";
    }
    for (const auto& [part, text] : idx) std::ofstream(dir / ("index." + part)) << text;
    for (const auto& [part, text] : exceptions) std::ofstream(dir / (part + ".exc")) << text;
}

class MeaningsBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteWordNet(dir.path(),
                     {{"noun", "box", "01 box 0", "a container; \"a box of matches\""},
                      {"verb", "box", "01 box 0", "put into a box"},
                      {"verb", "box2", "01 box 0", "hit with the fist"},
                      {"verb", "win", "01 win 0", "be the winner in a contest"},
                      {"noun", "won", "01 won 0", "the basic unit of money in South Korea"},
                      {"noun", "who", "01 WHO 0", "a United Nations agency"},
                      {"noun", "screw", "01 screw 0", "slang for sexual intercourse"},
                      {"verb", "screw", "01 screw 0", "turn like a screw"},
                      {"verb", "screwsex", "02 screw 0 bonk 0", "have sexual intercourse with"},
                      {"noun", "sexist", "02 fairy 0 bonk 0", "offensive term for a homosexual man"},
                      {"noun", "fairy", "01 fairy 0", "a small being with magical powers"},
                      {"verb", "stop", "01 stop 0", "come to a halt"},
                      {"noun", "rude", "01 bum 0", "an obscene word"},
                      {"adj", "late", "01 late 0", "after the expected time"},
                      {"adv", "now", "01 now 0", "at the present moment"}},
                     {{"noun", "box", 5, {"box"}},
                      {"verb", "box", 2, {"box", "box2"}},
                      {"verb", "win", 9, {"win"}},
                      {"noun", "won", 0, {"won"}},
                      {"noun", "who", 0, {"who"}},
                      {"noun", "screw", 1, {"screw"}},
                      {"verb", "screw", 3, {"screwsex", "screw"}},
                      {"noun", "fairy", 3, {"fairy", "sexist"}},
                      {"verb", "stop", 7, {"stop"}},
                      {"noun", "bum", 1, {"rude"}},
                      {"adj", "late", 4, {"late"}},
                      {"adv", "now", 6, {"now"}}},
                     {{"verb", "won win\n"}, {"noun", ""}, {"adj", ""}, {"adv", ""}});
        std::string error;
        ASSERT_TRUE(wordnet.Load(dir.path(), &error)) << error;
    }
    engine::TempDir dir;
    meanings::WordNet wordnet;
};

TEST_F(MeaningsBuilderTest, ReadsWordsAndTheirFormsAsTheirCommonestBase) {
    struct Case {
        const char* word;
        std::string base;
        std::vector<core::WordSense> senses;  // empty: no meaning
    } cases[] = {
        // The commonest word class first, examples dropped, then its further senses.
        {"box", "", {{"noun", "a container"}, {"verb", "put into a box"}}},
        {"boxes", "box", {{"noun", "a container"}, {"verb", "put into a box"}}},
        {"boxed", "box", {{"verb", "put into a box"}, {"verb", "hit with the fist"}}},
        // An irregular form outweighs a rare lemma of the same spelling.
        {"won", "win", {{"verb", "be the winner in a contest"}}},
        {"stopped", "stop", {{"verb", "come to a halt"}}},
        {"stopping", "stop", {{"verb", "come to a halt"}}},
        {"later", "late", {{"adjective", "after the expected time"}}},
        {"now", "", {{"adverb", "at the present moment"}}},
        // A crude sense is never kept; the word keeps its everyday one.
        {"screwing", "screw", {{"verb", "turn like a screw"}}},
        {"bum", "", {}},
        // A name or abbreviation (written in capitals) is not the word.
        {"who", "", {}},
        {"zzz", "", {}},
    };
    for (const Case& c : cases) {
        const auto meaning = wordnet.Lookup(c.word, 2);
        if (c.senses.empty()) {
            EXPECT_FALSE(meaning) << c.word;
            continue;
        }
        ASSERT_TRUE(meaning) << c.word;
        EXPECT_EQ(meaning->baseForm, c.base) << c.word;
        EXPECT_EQ(meaning->senses, c.senses) << c.word;
    }
}

TEST_F(MeaningsBuilderTest, FindsACrudeSenseBesideTheEverydayOnes) {
    const auto blocked = [](const std::string& w) { return w == "bonk"; };
    struct Case {
        const char* word;
        bool crude;
    } cases[] = {
        {"screw", true},                       // the verb, its commonest word class, opens with it
        {"screwing", true},                    // and its forms
        {"box", false},     {"fairy", false},  // an insult, not a sexual sense ("homosexual" is not "sexual")
        {"bum", false},  // crude, but no blocked synonym says which kind: the blocklist decides
        {"zzz", false},
    };
    for (const Case& c : cases) EXPECT_EQ(wordnet.CrudeSense(c.word, blocked).has_value(), c.crude) << c.word;
    EXPECT_EQ(wordnet.CrudeSense("screwed", blocked), "have sexual intercourse with");
}

TEST_F(MeaningsBuilderTest, MissingDatabaseIsAnError) {
    meanings::WordNet empty;
    std::string error;
    EXPECT_FALSE(empty.Load(dir.path() / "nowhere", &error));
    EXPECT_NE(error.find("index.noun"), std::string::npos) << error;
}

TEST(ShortGlossTest, KeepsTheDefinitionWithinACardsRoom) {
    EXPECT_EQ(meanings::ShortGloss("a container; \"a box of matches\""), "a container");
    EXPECT_EQ(meanings::ShortGloss("move fast; run"), "move fast; run");
    const std::string clause(90, 'a'), longer = clause + "; " + std::string(60, 'b');
    EXPECT_EQ(meanings::ShortGloss(longer), clause);
    const std::string words = std::string(40, 'w') + " " + std::string(40, 'x') + " " + std::string(60, 'y');
    EXPECT_EQ(meanings::ShortGloss(words), std::string(40, 'w') + " " + std::string(40, 'x') + "...");
}
}  // namespace
