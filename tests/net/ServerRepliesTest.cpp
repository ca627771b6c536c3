/*
 * Feeds literal reply texts to the readers and pins down which ones they accept and what values
 * come out. A reader gives back an optional: empty means the text was refused, and a filled one
 * carries the server's code plus, for code 0, the decoded data. The tests go from the shared
 * envelope to the version, restore, user and friend contents, so a broken envelope rule shows up
 * in the first two tests before the detailed ones. Accepted replies are tested with ASSERT before
 * being dereferenced, and refused ones are mostly kept in tables traced by their text.
 */
#include <gtest/gtest.h>

#include "net/ServerReplies.h"

namespace net {
namespace {

// Mixes the accepted spellings on purpose: open1 is a number in text, open2 a plain number, and
// open4 is empty so that its default can be seen.
constexpr const char* kVersionOk =
    R"({"code":0,"open":1,"open1":"25","open2":30,"open3":"1|0","open4":"","open9":"0"})";

// The integer rule is about form and range, not value: 0.0 is refused although it equals zero, and
// 9999999999 is refused because it does not fit 32 bits, rather than being wrapped into some other
// code.
TEST(ServerRepliesTest, EnvelopeProblemsAreNotReplies) {
    // Not JSON, not an object, or a "code" that is not an integer: no reader takes these.
    const char* bodies[] = {"",
                            "<html>502 Bad Gateway</html>",
                            "{\"code\":0",
                            "[0]",
                            "0",
                            "{}",
                            R"({"code":null})",
                            R"({"code":"0"})",
                            R"({"code":0.0})",
                            R"({"code":true})",
                            R"({"code":9999999999})"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Declared inside the loop so that a message left by an earlier body cannot satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(ReadCodeReply(body, &error));
        EXPECT_FALSE(error.empty());
        // The error argument can be left out; refusal then shows only in the empty result.
        EXPECT_FALSE(ReadVersionReply(body));
        EXPECT_FALSE(ReadUserReply(body));
        EXPECT_FALSE(ReadFriendReply(body));
    }
}

// With a code other than 0 the readers stop looking at the content: info as a plain text would
// fail a user reply with code 0, yet here it is accepted. A caller therefore has to test Ok()
// before using data, since a present reply does not mean success.
TEST(ServerRepliesTest, ANonZeroCodeNeedsNoOtherKey) {
    for (const char* body : {R"({"code":3})", R"({"code":-1,"info":"garbage"})"}) {
        SCOPED_TRACE(body);
        const auto version = ReadVersionReply(body);
        const auto user = ReadUserReply(body);
        const auto friends = ReadFriendReply(body);
        ASSERT_TRUE(version && user && friends);
        EXPECT_FALSE(version->Ok());
        EXPECT_EQ(user->code, friends->code);
    }
    // The plain code reader asks for nothing but the code, even when it is 0, and ignores keys it
    // does not know.
    const auto ok = ReadCodeReply(R"({"code":0,"extra":[1]})");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->Ok());
}

TEST(ServerRepliesTest, VersionSwitchesReadThroughTheirText) {
    const auto reply = ReadVersionReply(kVersionOk);
    ASSERT_TRUE(reply);
    // A reference into reply, so reply has to stay alive while v is used.
    const VersionInfo& v = reply->data;
    EXPECT_TRUE(v.cashOpen);
    // Comparing an optional with a number fails when the optional is empty, so no separate
    // presence check is needed.
    EXPECT_EQ(v.rateLimitLevel, 25);
    EXPECT_EQ(v.cashDoubleLimitLevel, 30);  // a number works as well as a text
    ASSERT_TRUE(v.interstitialAdArray);
    EXPECT_EQ(*v.interstitialAdArray, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(v.inviteOpen, "1");  // empty "open4"
    EXPECT_FALSE(v.restore);

    // Empty text means "no value" for open1 and open3 rather than 0 or an empty list, while spaces
    // around a number are dropped, so " 7 " reads as 7. The "0" in open4 is kept as it stands;
    // only an empty text is replaced by "1".
    const auto blank =
        ReadVersionReply(R"({"code":0,"open":0,"open1":"","open2":" 7 ","open3":"","open4":"0","open9":""})");
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->data.cashOpen);
    EXPECT_FALSE(blank->data.rateLimitLevel);
    EXPECT_EQ(blank->data.cashDoubleLimitLevel, 7);
    EXPECT_FALSE(blank->data.interstitialAdArray);
    EXPECT_EQ(blank->data.inviteOpen, "0");

    // Splitting keeps empty pieces: the three bars in "|1||" separate four entries, of which only
    // the second has text. Dropping empty ones would shift the positions of the rest. The same
    // reply shows open9 given as a number.
    const auto bars = ReadVersionReply(R"({"code":0,"open":0,"open1":"","open2":"","open3":"|1||","open4":"x","open9":0})");
    ASSERT_TRUE(bars);
    EXPECT_EQ(*bars->data.interstitialAdArray, (std::vector<std::string>{"", "1", "", ""}));
}

// One bad key is enough to lose the whole reply; there is no partly filled result. Besides missing
// keys and wrong types, the table covers range: "-5" is refused for open1, and 2147483647 is
// refused for open2 even though it fits a 32-bit int, so the accepted maximum lies below that.
TEST(ServerRepliesTest, VersionKeysMissingOrUnusableFailTheReply) {
    const char* bodies[] = {
        R"({"code":0,"open1":"25","open2":"30","open3":"1","open4":"1","open9":"0"})",          // no open
        R"({"code":0,"open":"1","open1":"25","open2":"30","open3":"1","open4":"1","open9":"0"})",  // open as text
        R"({"code":0,"open":1,"open2":"30","open3":"1","open4":"1","open9":"0"})",              // no open1
        R"({"code":0,"open":1,"open1":"2x","open2":"30","open3":"1","open4":"1","open9":"0"})",
        R"({"code":0,"open":1,"open1":20.5,"open2":"30","open3":"1","open4":"1","open9":"0"})",
        R"({"code":0,"open":1,"open1":"1","open2":"30","open3":["1"],"open4":"1","open9":"0"})",
        R"({"code":0,"open":1,"open1":"1","open2":"30","open3":"1","open4":null,"open9":"0"})",
        R"({"code":0,"open":1,"open1":"1","open2":"30","open3":"1","open4":"1"})",
        R"({"code":0,"open":1,"open1":"1","open2":"30","open3":"1","open4":"1","open9":"1|2|3"})",
        R"({"code":0,"open":1,"open1":"-5","open2":"30","open3":"1","open4":"1","open9":"0"})",
        R"({"code":0,"open":1,"open1":"1","open2":2147483647,"open3":"1","open4":"1","open9":"0"})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        std::string error;
        EXPECT_FALSE(ReadVersionReply(body, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Success has two shapes: an empty text or "0" means there is nothing to restore, and six numbers
// split by bars give a filled RestoreData in the same order. Anything else fails, including five
// or seven pieces, an empty piece, a fraction, a negative number or a first number of 0.
TEST(ServerRepliesTest, RestoreIsSixNumbersOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        std::optional<RestoreData> restore;
    } const cases[] = {
        {"", true, std::nullopt},
        {"0", true, std::nullopt},
        {" 0 ", true, std::nullopt},
        {"123|1|2|3|500|7", true, RestoreData{123, 1, 2, 3, 500, 7}},
        {"123| 1|2|3|500|7 ", true, RestoreData{123, 1, 2, 3, 500, 7}},
        {"123|1|2|3|500", false, std::nullopt},
        {"123|1|2|3|500|7|8", false, std::nullopt},
        {"123|1||3|500|7", false, std::nullopt},
        {"123|1|2|3|500|7.5", false, std::nullopt},
        {"0|1|2|3|500|7", false, std::nullopt},
        {"123|-1|2|3|500|7", false, std::nullopt},
        {"123|1|2|3|-500|7", false, std::nullopt},
        {"123|1|2|3|500|99999999999", false, std::nullopt},
        {"yes", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts filled so that the comparison below proves ParseRestore clears old data, both for
        // "nothing to restore" and on failure. Starting empty would hide a result left untouched.
        std::optional<RestoreData> out = RestoreData{};
        std::string error;
        EXPECT_EQ(ParseRestore(c.text, out, &error), c.ok);
        EXPECT_EQ(out, c.restore);
        // The error text has to agree with the return value in both directions: written on
        // failure, left empty on success.
        EXPECT_EQ(error.empty(), c.ok);
    }
}

TEST(ServerRepliesTest, UserInfoNeedsEveryKeyWithItsType) {
    // The key isuse ends up in codeUsed, and a null savetime does not spoil the reply.
    const auto ok = ReadUserReply(
        R"({"code":0,"info":{"userId":7,"name":"Player 7","code":"ABCD2345","white":false,"isuse":true,"savetime":null,"token":"t0k"}})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->data.userId, 7);
    EXPECT_EQ(ok->data.name, "Player 7");
    EXPECT_EQ(ok->data.code, "ABCD2345");
    EXPECT_TRUE(ok->data.codeUsed);
    EXPECT_EQ(ok->data.token, "t0k");
    // Another server's reply without a token or a save time is still a reply.
    const auto plain =
        ReadUserReply(R"({"code":0,"info":{"userId":7,"name":"","code":"C","white":true,"isuse":false}})");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->data.token);

    // Each body departs from a good one in a single place. Optional does not mean unchecked: a
    // missing token is fine, but a token of 1 fails the reply. Likewise an empty name is accepted
    // above while null is not, and a userId of 0 is refused.
    const char* bad[] = {
        R"({"code":0})",
        R"({"code":0,"info":[]})",
        R"({"code":0,"info":{"name":"a","code":"C","white":false,"isuse":false}})",
        R"({"code":0,"info":{"userId":"7","name":"a","code":"C","white":false,"isuse":false}})",
        R"({"code":0,"info":{"userId":0,"name":"a","code":"C","white":false,"isuse":false}})",
        R"({"code":0,"info":{"userId":7,"name":"a","code":"C","white":0,"isuse":false}})",
        R"({"code":0,"info":{"userId":7,"name":"a","code":"C","white":false}})",
        R"({"code":0,"info":{"userId":7,"name":null,"code":"C","white":false,"isuse":false}})",
        R"({"code":0,"info":{"userId":7,"name":"a","code":5,"white":false,"isuse":false}})",
        R"({"code":0,"info":{"userId":7,"name":"a","code":"C","white":false,"isuse":false,"token":1}})",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadUserReply(body));
    }
}

TEST(ServerRepliesTest, FriendListElementsAreCheckedOneByOne) {
    // The count is 1 although two friends are listed, so it is read as a value of its own and not
    // compared with the list length.
    const auto ok = ReadFriendReply(
        R"({"code":0,"friends":[{"username":"Ann","status":0,"cid":4},{"username":"Bo","status":1,"cid":9}],"count":1})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->data.count, 1);
    // The braces fill FriendEntry in the order username, status, cid, and the list keeps the order
    // of the reply.
    EXPECT_EQ(ok->data.friends, (std::vector<FriendEntry>{{"Ann", 0, 4}, {"Bo", 1, 9}}));
    const auto empty = ReadFriendReply(R"({"code":0,"friends":[],"count":0})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->data.friends.empty());

    // In the last body a good element comes before one without a username; the reply is still
    // refused, so callers do not receive the part that was readable.
    const char* bad[] = {
        R"({"code":0,"count":0})",
        R"({"code":0,"friends":[]})",
        R"({"code":0,"friends":{},"count":0})",
        R"({"code":0,"friends":[],"count":-1})",
        R"({"code":0,"friends":[1],"count":0})",
        R"({"code":0,"friends":[{"username":"Ann","status":0}],"count":0})",
        R"({"code":0,"friends":[{"username":"Ann","status":"1","cid":4}],"count":0})",
        R"({"code":0,"friends":[{"username":"Ann","status":0,"cid":4},{"status":0,"cid":5}],"count":0})",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        std::string error;
        EXPECT_FALSE(ReadFriendReply(body, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace net
