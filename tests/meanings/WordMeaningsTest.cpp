#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/WordMeanings.h"

namespace {
using core::WordMeaning;
using core::WordMeanings;

std::vector<std::pair<std::string, WordMeaning>> Sample() {
    const WordMeaning box{"", {{"noun", "a container"}, {"verb", "put into a box"}}};
    const WordMeaning boxes{"box", box.senses};
    return {{"box", box}, {"BOXES", boxes}, {"BOXED", boxes}, {"tea", {"", {{"noun", "a beverage"}}}}};
}

TEST(WordMeaningsTest, FindsEveryWordInAnyCaseAndSharesTexts) {
    const auto bytes = WordMeanings::Serialize(Sample());
    WordMeanings m;
    std::string error;
    ASSERT_TRUE(m.Parse(bytes, &error)) << error;
    EXPECT_EQ(m.WordCount(), 4u);
    for (const auto& [word, meaning] : Sample()) {
        EXPECT_EQ(m.Find(word), meaning) << word;
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(m.Find(lower), meaning) << lower;
    }
    for (const char* absent : {"", "BO", "BOXESS", "AAA", "ZZZ", "TE"})
        EXPECT_FALSE(m.Find(absent)) << absent;
    // BOXES and BOXED carry one text between them.
    const std::string text =
        "box\x1fnoun\x1e"
        "a container";
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_EQ(all.find(text), all.rfind(text));
}

TEST(WordMeaningsTest, RefusesDamagedFilesWithAReason) {
    const auto good = WordMeanings::Serialize(Sample());
    auto patched = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    const std::size_t words = 4;
    const std::size_t wordTable = 20, textTable = wordTable + words * 8;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"bad magic", patched(0, 'X')},
        {"other version", patched(4, 2)},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"longer than its header",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"pool not terminated", patched(good.size() - 1, 'x')},
        {"word outside the pool", patched(wordTable + 3, 0x7f)},
        {"text index out of range", patched(wordTable + 4, 9)},
        {"text outside the pool", patched(textTable + 3, 0x7f)},
        {"unsorted words",
         [&] {
             auto b = good;  // swap the first two rows of the word table
             std::swap_ranges(b.begin() + wordTable, b.begin() + wordTable + 8, b.begin() + wordTable + 8);
             return b;
         }()},
        {"no words", WordMeanings::Serialize({})},
    };
    for (const Case& c : cases) {
        WordMeanings m;
        std::string error;
        EXPECT_FALSE(m.Parse(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(m.Loaded()) << c.name;
        EXPECT_FALSE(m.Find("BOX")) << c.name;
    }
}

TEST(WordMeaningsTest, PackagedFileExplainsEverydayAnswers) {
    std::ifstream in(ZC_TEST_MEANINGS, std::ios::binary);
    ASSERT_TRUE(in) << ZC_TEST_MEANINGS;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WordMeanings m;
    std::string error;
    ASSERT_TRUE(m.Parse(bytes, &error)) << error;
    for (const char* word : {"EAT", "LATE", "TEA", "BOXES"}) EXPECT_TRUE(m.Find(word)) << word;
    // A form reads as its base, and no sense a family game avoids is kept.
    ASSERT_TRUE(m.Find("WON"));
    EXPECT_EQ(m.Find("WON")->baseForm, "win");
}
}  // namespace
