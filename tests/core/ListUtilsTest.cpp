/*
 * Checks the small text and list helpers: splitting a text into typed values, joining values back,
 * cutting text into lines and picking a random element. Most cases concern the edges, such as
 * empty input, empty pieces and pieces that do not convert.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Utils.h"

using core::Utils;

TEST(BuildListFromString, SkipsEmptyPiecesAndConverts) {
    EXPECT_EQ(Utils::BuildListFromString<int>("3|1||4|", '|'), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(Utils::BuildListFromString<int>("|-2| 7 ", '|'), (std::vector<int>{-2, 7}));
    EXPECT_TRUE(Utils::BuildListFromString<int>("", '|').empty());
    EXPECT_TRUE(Utils::BuildListFromString<int>("||", '|').empty());
    EXPECT_EQ(Utils::BuildListFromString<std::string>("a||b c|", '|'),
              (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(Utils::BuildListFromString<int>("5,6", ','), (std::vector<int>{5, 6}));
}

TEST(BuildListFromString, APieceThatDoesNotConvertVoidsTheList) {
    // One bad piece also discards the good ones before it, so "3|x|4" does not give 3 and 4. The
    // long number is a valid integer but too large for a 32-bit int.
    for (const char* text : {"3|x|4", "3|4.5", "99999999999", "1|2a"}) {
        SCOPED_TRACE(text);
        bool ok = true;
        EXPECT_TRUE(Utils::BuildListFromString<int>(text, '|', &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST(BuildStringFromCollection, SeparatorOnlyBetweenItems) {
    EXPECT_EQ(Utils::BuildStringFromCollection(std::vector<int>{3, 1, 4}, '|'), "3|1|4");
    EXPECT_EQ(Utils::BuildStringFromCollection(std::vector<int>{}, '|'), "");
    // Joining keeps empty items, while BuildListFromString drops them, so this list would come
    // back as just "A".
    EXPECT_EQ(Utils::BuildStringFromCollection(std::vector<std::string>{"", "A", ""}, '|'), "|A|");
    EXPECT_EQ(Utils::BuildStringFromCollection(std::set<int>{-1}, '|'), "-1");
}

TEST(SeparateLines, AllLineEndingsAndEmptyLinesKept) {
    // "\r\n" counts as one line ending, but "\n\n" is two and leaves an empty line between them. A
    // line ending at the very end also leaves an empty last line.
    EXPECT_EQ(Utils::SeparateLines("a\r\nb\rc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
    EXPECT_EQ(Utils::SeparateLines("x\r\n"), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(Utils::SeparateLines(""), (std::vector<std::string>{""}));
}

TEST(GetRandom, PicksEveryElementAndSurvivesAnEmptyList) {
    const std::vector<int> values = {1, 2, 3};
    std::set<int> seen;
    // With even odds, the chance that 300 draws miss one of three values is far below one in a
    // billion.
    for (int i = 0; i < 300; ++i) seen.insert(Utils::GetRandom(values));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Utils::GetRandom(std::vector<std::string>{}), "");
}
