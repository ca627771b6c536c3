/*
 * Pins down how Json fills structs from text and what it refuses. The structs in jsontest list
 * their members through ZC_JSON_FIELDS; Json::FromJson then sets the members present in the text
 * and leaves the others at their initializers. Failures return false and put the path of the
 * offending member into the error string. Json::Parse is also tested alone for syntax, trailing
 * bytes and the limits on size and depth.
 */
#include <gtest/gtest.h>

#include "engine/services/Json.h"

namespace jsontest {

struct Info {
    int userId = 0;
    std::string name = "nobody";
    bool white = false;
};
ZC_JSON_FIELDS(Info, userId, name, white)

struct Empty {};
// A struct without members must work with the macro too; any object then fits it.
ZC_JSON_FIELDS(Empty)

struct Reply {
    // Defaults other than zero let a test tell an untouched member from one that the text set to
    // 0.
    int code = -1;
    std::uint8_t small = 0;
    double cash = 0.5;
    float ratio = 1.0f;
    std::int64_t big = 0;
    Info info;
    std::vector<int> ids;
    std::vector<Info> friends;
    std::optional<std::string> note;
    std::map<std::string, int> counts;
    nlohmann::json extra;
};
ZC_JSON_FIELDS(Reply, code, small, cash, ratio, big, info, ids, friends, note, counts, extra)

}  // namespace jsontest

namespace engine {
namespace {

using jsontest::Reply;

TEST(JsonTest, FillsPresentMembersKeepsDefaultsAndIgnoresUnknownOnes) {
    Reply r;
    std::string error;
    ASSERT_TRUE(Json::FromJson(R"({
        "code": 0, "small": 255, "big": -9007199254740993, "unknown": [1, {"x": 2}],
        "info": {"userId": 42, "white": true, "extra": "ignored"},
        "ids": [3, 1, 2], "friends": [{"name": "a"}, {"userId": 7}],
        "note": null, "counts": {"x": 1, "y": 2}, "extra": {"any": ["thing"]},
        "ratio": null
    })",
                               r, &error))
        << error;
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.small, 255);
    // This is -(2^53 + 1), which a double cannot hold, so it would come back changed if integers
    // passed through floating point.
    EXPECT_EQ(r.big, -9007199254740993LL);
    EXPECT_EQ(r.cash, 0.5);    // missing
    EXPECT_EQ(r.ratio, 1.0f);  // null counts as missing
    EXPECT_EQ(r.info.userId, 42);
    EXPECT_EQ(r.info.name, "nobody");
    EXPECT_TRUE(r.info.white);
    EXPECT_EQ(r.ids, (std::vector<int>{3, 1, 2}));
    // Stops the test on a wrong size, because the next lines index into the list.
    ASSERT_EQ(r.friends.size(), 2u);
    EXPECT_EQ(r.friends[0].name, "a");
    EXPECT_EQ(r.friends[1].userId, 7);
    EXPECT_FALSE(r.note.has_value());
    EXPECT_EQ(r.counts, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));
    EXPECT_EQ(r.extra["any"][0], "thing");
    jsontest::Empty empty;
    EXPECT_TRUE(Json::FromJson(R"({"a": 1})", empty));
}

TEST(JsonTest, WrongTypesFailNamingTheMember) {
    // Paths join members with dots and list positions with brackets, as in 'friends[1].name'; a
    // fault at the root has no path. Ranges follow the member's type: 256 exceeds a uint8_t,
    // 3000000000 exceeds an int (2147483647), and 1e300 is a valid double but exceeds a float.
    struct Case {
        const char* text;
        const char* error;
    } const cases[] = {
        {R"({"code": "0"})", "member 'code': expected an integer, got string"},
        {R"({"code": 1.5})", "member 'code': expected an integer, got number"},
        {R"({"code": 3000000000})", "member 'code': number 3000000000 is out of range"},
        {R"({"small": 256})", "member 'small': number 256 is out of range"},
        {R"({"small": -1})", "member 'small': number -1 is out of range"},
        {R"({"ratio": 1e300})", "member 'ratio': number 1e+300 is out of range"},
        {R"({"cash": "1"})", "member 'cash': expected a number, got string"},
        {R"({"info": {"userId": true}})", "member 'info.userId': expected an integer, got boolean"},
        {R"({"info": {"white": 1}})", "member 'info.white': expected a boolean, got integer"},
        {R"({"info": []})", "member 'info': expected an object, got array"},
        {R"({"ids": [1, "2"]})", "member 'ids[1]': expected an integer, got string"},
        {R"({"friends": [{}, {"name": 5}]})", "member 'friends[1].name': expected a string, got integer"},
        {R"({"counts": {"x": "y"}})", "member 'counts.x': expected an integer, got string"},
        {R"({"note": 3})", "member 'note': expected a string, got integer"},
        {R"([1, 2])", "expected an object, got array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reply r;
        std::string error;
        EXPECT_FALSE(Json::FromJson(c.text, r, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonTest, ParseRefusesBadTextOverSizeAndOverDepth) {
    std::string error;
    EXPECT_FALSE(Json::Parse(R"({"a": })", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    // The byte 0xff never occurs in valid UTF-8.
    EXPECT_FALSE(Json::Parse("\"\xff\"", &error));
    EXPECT_FALSE(Json::Parse("", &error));
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes. As plain C strings these would end at the first NUL, and
    // "123\0" would look like a valid 123.
    for (const std::string& trailing :
         {"123\0"s, "[1]\0garbage]]]"s, "{\"a\":1}\0\xff"s, "\0{}"s, "\"a\0b\""s, "[1] x"s}) {
        EXPECT_FALSE(Json::Parse(trailing, &error)) << testing::PrintToString(trailing);
    }
    // Trailing blanks are allowed, so the refusals above are due to the other bytes.
    EXPECT_TRUE(Json::Parse(" [1] \n\t\r ", &error)) << error;

    // The text is 19 bytes long.
    EXPECT_FALSE(Json::Parse(R"({"a": "0123456789"})", &error, {.maxBytes = 10}));
    EXPECT_NE(error.find("limit of 10"), std::string::npos) << error;

    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // 64 is the default limit and is itself still accepted.
    EXPECT_TRUE(Json::Parse(nested(64), &error)) << error;
    EXPECT_FALSE(Json::Parse(nested(65), &error));
    EXPECT_NE(error.find("deeper than the limit of 64"), std::string::npos) << error;
    EXPECT_FALSE(Json::Parse(std::string(1'000'000, '['), &error));  // must not exhaust the stack
    // Brackets inside strings do not count, even after an escaped quote, so only the outer array
    // is left: depth 1, exactly the limit.
    EXPECT_TRUE(Json::Parse(R"(["[[[[[[", "{{{{{{\"", 1])", &error, {.maxDepth = 1})) << error;
    // Object, array, inner object make 3; the "]]]" in the string closes nothing.
    EXPECT_EQ(Json::NestingDepth(R"({"a": [1, {"b": "]]]"}]})"), 3);
}

}  // namespace
}  // namespace engine
