#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own, so they can be
// instantiated for other back ends than the loopback tests.
class ServerTest : public ServerFixture {};

TEST_P(ServerTest, InviteFlowBetweenTwoDevices) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    ASSERT_NE(a.uid, b.uid);
    EXPECT_EQ(a.code.size(), 8u);
    EXPECT_NE(a.code, b.code);
    EXPECT_FALSE(a.info["isuse"].get<bool>());

    // Own code, an unknown code, then A's code (typed in lower case) once.
    EXPECT_EQ(As(a, "checkcode", {{"code", a.code}}).Code(), server::kOwnCode);
    EXPECT_EQ(As(b, "checkcode", {{"code", "ZZZZZZZZ"}}).Code(), server::kUnknownCode);
    std::string lower = a.code;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(As(b, "checkcode", {{"code", lower}}).Code(), server::kOk);
    // The code was accepted in lower case, and its original spelling is now refused as used: one
    // code per user, whatever the case.
    EXPECT_EQ(As(b, "checkcode", {{"code", a.code}}).Code(), server::kCodeAlreadyUsed);

    HttpReply friends = As(a, "friend");
    ASSERT_EQ(friends.Code(), 0) << friends.body.dump();
    ASSERT_EQ(friends.body["friends"].size(), 1u);
    // A copy, not a reference, because friends is assigned a new reply further down.
    const auto row = friends.body["friends"][0];
    EXPECT_EQ(row["username"], b.info["name"]);
    EXPECT_EQ(row["status"], 0);
    // count is the number of rewards collected, not the length of the list: it is 0 here with one
    // friend listed and 1 after the collect.
    EXPECT_EQ(friends.body["count"], 0);
    const std::string cid = std::to_string(row["cid"].get<std::int64_t>());

    // Only the inviter collects, once.
    EXPECT_EQ(As(b, "use", {{"cid", cid}}).Code(), server::kUnknownFriend);
    EXPECT_EQ(As(a, "use", {{"cid", cid}}).Code(), server::kOk);
    EXPECT_EQ(As(a, "use", {{"cid", cid}}).Code(), server::kAlreadyCollected);
    // Fetched again because the first reply is a snapshot; the same row has now gone from status 0
    // to status 1.
    friends = As(a, "friend");
    EXPECT_EQ(friends.body["friends"][0]["status"], 1);
    EXPECT_EQ(friends.body["count"], 1);
    // The friendship is listed for the inviter alone, so B, who typed the code, has an empty list.
    EXPECT_EQ(As(b, "friend").body["friends"].size(), 0u);

    // The same device is the same user; it now reads as having used a code, and its old token is gone.
    const Player again = Register("device-b");
    EXPECT_EQ(again.uid, b.uid);
    EXPECT_EQ(again.code, b.code);
    EXPECT_TRUE(again.info["isuse"].get<bool>());
    // b still holds the token from the first registration, which the second one replaced; again
    // holds the current one.
    EXPECT_EQ(As(b, "friend").Code(), server::kUnauthorised);
    EXPECT_EQ(As(again, "friend").Code(), server::kOk);

    EXPECT_EQ(As(a, "addmail", {{"content", "Great game"}, {"type", "1"}}).Code(), server::kOk);
    // Read straight from the storage, to show that the mail was saved with its sender and not just
    // answered with kOk.
    const auto mails = storage_->RecentMails(5);
    ASSERT_TRUE(mails && mails->size() == 1u);
    EXPECT_EQ((*mails)[0].content, "Great game");
    EXPECT_EQ((*mails)[0].uid, a.uid);
}

TEST_P(ServerTest, PerUserRequestsNeedTheUsersOwnToken) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    Player forged = a;
    // A token that is valid for somebody else: the server has to match it to the uid and not
    // merely find that it exists.
    forged.token = b.token;
    EXPECT_EQ(As(forged, "friend").Code(), server::kUnauthorised);
    // Long enough to pass the form check, so the refusal is kUnauthorised; a token of three
    // letters gets kBadForm in the bad forms test.
    forged.token = std::string(64, '0');
    EXPECT_EQ(As(forged, "friend").Code(), server::kUnauthorised);
    Player nobody = a;
    // An id without an account gets the same code as a wrong token, so the reply does not tell
    // whether the user exists.
    nobody.uid = 999999;
    EXPECT_EQ(As(nobody, "friend").Code(), server::kUnauthorised);
    // The protocol's own fields without a token: refused as an incomplete form.
    EXPECT_EQ(Post("friend", {{"uid", std::to_string(a.uid)}, {"pid", "10"}}).Code(), server::kBadForm);
}

// Fifty threads collect the same friend at once. Exactly one may get kOk and the other 49 must get
// kAlreadyCollected, which fails if the server checks the status and sets it in two separate
// steps.
TEST_P(ServerTest, ConcurrentCollectsOfOneFriendPayOnce) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    ASSERT_EQ(As(b, "checkcode", {{"code", a.code}}).Code(), 0);
    const std::string cid = std::to_string(As(a, "friend").body["friends"][0]["cid"].get<std::int64_t>());

    constexpr int kRequests = 50;
    std::atomic<int> ok{0}, refused{0}, other{0};
    std::mutex mutex;
    std::vector<std::string> others;
    // Holds every thread at its start until all have been created; otherwise the early ones could
    // finish before the late ones begin, and the requests would hardly overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            const HttpReply r = As(a, "use", {{"cid", cid}});
            const int code = r.Code();
            (code == server::kOk ? ok : code == server::kAlreadyCollected ? refused : other)++;
            if (code != server::kOk && code != server::kAlreadyCollected) {
                // The counters are atomic, but the vector is not and needs the lock. It keeps the
                // unexpected replies as text for the failure message.
                std::lock_guard lock(mutex);
                others.push_back(std::to_string(r.status) + " " + r.body.dump());
            }
        });
    }
    go = true;
    // The threads use locals of this test by reference, so all must be joined before the counters
    // are read or the test returns.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(refused, kRequests - 1);
    EXPECT_EQ(other, 0) << ::testing::PrintToString(others);
    // The stored count must agree with the replies: one reward, not one for each request.
    EXPECT_EQ(As(a, "friend").body["count"], 1);
}

TEST_P(ServerTest, ConcurrentFirstVisitsOfOneDeviceMakeOneUser) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::int64_t> ids(20);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // i is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            const HttpReply r = Post("userinfo", {{"pid", "10"}, {"did", "same-device"}});
            ids[i] = r.Code() == 0 ? r.body["info"]["userId"].get<std::int64_t>() : -1;
        });
    }
    for (auto& t : threads) t.join();
    // Equal ids are not enough: if every request failed, all would be -1 and still match, so the
    // next check asks for a real id.
    for (const auto id : ids) EXPECT_EQ(id, ids[0]);
    EXPECT_GT(ids[0], 0);
}

// A drawn invite code that another player holds is drawn again; a returning device draws none it
// needs; a generator that only repeats taken codes fails the registration instead of sharing a code.
TEST_P(ServerTest, ATakenInviteCodeIsDrawnAgain) {
    const server::Limits none{0, 0, 0, 500};
    auto draws = [](std::vector<std::string> codes) {
        return [codes = std::move(codes), next = std::size_t{0}]() mutable {
            return codes[std::min(next++, codes.size() - 1)];
        };
    };
    const auto first = storage_->RegisterDevice(10, "holder", "h", "a", none, draws({"TAKENAAA"}));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->user.code, "TAKENAAA");

    struct Case {
        const char* did;
        std::vector<std::string> codes;
        const char* expected;  // nullptr: the registration fails
    };
    const Case cases[] = {
        {"newcomer", {"TAKENAAA", "TAKENAAA", "FRESHBBB"}, "FRESHBBB"},
        {"holder", {"TAKENAAA"}, "TAKENAAA"},
        {"newcomer", {"TAKENAAA"}, "FRESHBBB"},
        {"unlucky", {"TAKENAAA", "FRESHBBB"}, nullptr},
        {"unlucky", {"LATECCCC"}, "LATECCCC"},  // the failure left no user behind
    };
    for (const Case& c : cases) {
        const auto r = storage_->RegisterDevice(10, c.did, "h", "a", none, draws(c.codes));
        if (!c.expected) {
            EXPECT_FALSE(r) << c.did;
            continue;
        }
        ASSERT_TRUE(r) << c.did;
        EXPECT_EQ(r->user.code, c.expected) << c.did;
    }
    EXPECT_GT(storage_->Failures(), 0);
}

// Registrations at the same moment (two per device, one device drawing a taken code first): each
// device gets one user of its own with the code it drew, whatever shares a transaction with what.
TEST_P(ServerTest, ConcurrentRegistrationsEachGetTheirOwnUser) {
    const server::Limits none{0, 0, 0, 500};
    ASSERT_TRUE(
        storage_->RegisterDevice(10, "holder", "h", "a", none, [] { return std::string("TAKENAAA"); }));
    constexpr int kDevices = 16;
    auto codesOf = [](int device) {
        return device == 0 ? std::vector<std::string>{"TAKENAAA", "FRESH000"}
                           : std::vector<std::string>{"CODE" + std::to_string(1000 + device)};
    };
    std::vector<std::optional<server::Storage::Registration>> results(2 * kDevices);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2 * kDevices; ++i) {
        threads.emplace_back([&, i] {
            std::vector<std::string> codes = codesOf(i % kDevices);
            std::size_t next = 0;
            while (!go) std::this_thread::yield();
            results[i] =
                storage_->RegisterDevice(10, "device-" + std::to_string(i % kDevices), "h", "a", none,
                                         [&] { return codes[std::min(next++, codes.size() - 1)]; });
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    std::set<std::int64_t> ids;
    for (int device = 0; device < kDevices; ++device) {
        const auto& first = results[device];
        const auto& second = results[device + kDevices];
        ASSERT_TRUE(first && second) << device;
        EXPECT_EQ(first->user.id, second->user.id) << device;
        EXPECT_EQ(first->user.code, codesOf(device).back()) << device;
        EXPECT_EQ(second->user.code, first->user.code) << device;
        EXPECT_TRUE(ids.insert(first->user.id).second) << "user " << first->user.id << " of two devices";
    }
}

// Quotes, comment marks, statement separators and wildcards in every field: refused by the field
// checks, or stored as plain text; the tables stay whole.
TEST_P(ServerTest, SqlMetacharactersInEveryFieldAreOnlyText) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    ASSERT_EQ(As(b, "checkcode", {{"code", a.code}}).Code(), 0);
    const std::vector<std::string> nasty = {"'; DROP TABLE users; --", "1 OR 1=1", "\" OR \"\"=\"", "%' --",
                                            "1; DELETE FROM invites", "x') UNION SELECT token_hash FROM users --"};
    for (const std::string& text : nasty) {
        // Names the string in any failure message, as the same checks run for all six.
        SCOPED_TRACE(text);
        EXPECT_EQ(Post("proinfo", {{"pid", text}}).Code(), server::kBadForm);
        EXPECT_EQ(Post("userinfo", {{"pid", "10"}, {"did", text}}).Code(), server::kBadForm);
        EXPECT_EQ(Post("friend", {{"uid", text}, {"pid", "10"}, {"token", a.token}}).Code(), server::kBadForm);
        EXPECT_EQ(As(a, "use", {{"cid", text}}).Code(), server::kBadForm);
        EXPECT_EQ(As(a, "checkcode", {{"code", text}}).Code(), server::kBadForm);
        Player badToken = a;
        badToken.token = text;
        EXPECT_EQ(As(badToken, "friend").Code(), server::kBadForm);
        // Refused for its type, so nothing is stored; the next request sends the same content with
        // a valid type and is kept. That leaves one mail for each string.
        EXPECT_EQ(As(a, "addmail", {{"content", text}, {"type", text}}).Code(), server::kBadForm);
        EXPECT_EQ(As(a, "addmail", {{"content", text}, {"type", "2"}}).Code(), server::kOk);
    }
    // Eight characters that pass the code check and still carry a quote cannot exist; a code-shaped
    // wildcard finds nothing.
    EXPECT_EQ(As(b, "checkcode", {{"code", "%%%%%%%%"}}).Code(), server::kBadForm);
    const auto mails = storage_->RecentMails(100);
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails->size(), nasty.size());
    // RecentMails returns the newest first, so the order is reversed: with six strings, nasty[0]
    // is found at index 5.
    for (std::size_t i = 0; i < nasty.size(); ++i) EXPECT_EQ((*mails)[nasty.size() - 1 - i].content, nasty[i]);
    const HttpReply friends = As(a, "friend");
    // The invite made at the start is still there, and the line below finds the same user again,
    // so neither table was lost or emptied.
    EXPECT_EQ(friends.body["friends"].size(), 1u);
    EXPECT_EQ(Register("device-a").uid, a.uid);
}

// One malformed request and the refusal it must get. A null body marks the two cases whose text is
// too long to write in the table; the loop builds those.
struct BadForm {
    const char* name;
    const char* endpoint;
    const char* body;  // "{uid}" and "{token}" are the registered player's
    int code;
    int status;
};

TEST_P(ServerTest, BadFormsAreRefusedWithAClearCode) {
    const Player a = Register("device-a");
    // One byte over the 2000 the server allows for a mail.
    const std::string longMail = "content=" + std::string(2001, 'a');
    const BadForm cases[] = {
        {"missing field", "userinfo", "pid=10", server::kBadForm, 400},
        {"unknown field", "proinfo", "pid=10&x=1", server::kBadForm, 400},
        {"field twice", "proinfo", "pid=10&pid=10", server::kBadForm, 400},
        {"bad escape", "userinfo", "pid=10&did=a%zz", server::kBadForm, 400},
        {"cut escape", "userinfo", "pid=10&did=a%4", server::kBadForm, 400},
        {"empty pair", "proinfo", "pid=10&&", server::kBadForm, 400},
        {"other product", "proinfo", "pid=11", server::kUnknownProduct, 400},
        {"signed product", "proinfo", "pid=+10", server::kBadForm, 400},
        {"empty product", "proinfo", "pid=", server::kBadForm, 400},
        {"empty body", "proinfo", "", server::kBadForm, 400},
        {"device id too long", "userinfo", nullptr, server::kBadForm, 400},
        {"device id with a space", "userinfo", "pid=10&did=a+b", server::kBadForm, 400},
        {"user id 0", "friend", "uid=0&pid=10&token={token}", server::kBadForm, 400},
        {"negative user id", "friend", "uid=-1&pid=10&token={token}", server::kBadForm, 400},
        {"huge user id", "friend", "uid=9999999999999999999&pid=10&token={token}", server::kBadForm, 400},
        {"short token", "friend", "uid={uid}&pid=10&token=abc", server::kBadForm, 400},
        {"code of seven", "checkcode", "uid={uid}&pid=10&code=ABCDEFG&token={token}", server::kBadForm, 400},
        {"code of nine", "checkcode", "uid={uid}&pid=10&code=ABCDEFGHJ&token={token}", server::kBadForm, 400},
        {"empty mail", "addmail", "uid={uid}&pid=10&content=&type=1&token={token}", server::kBadForm, 400},
        {"mail over 2000 bytes", "addmail", nullptr, server::kBadForm, 400},
        {"mail with a control byte", "addmail", "uid={uid}&pid=10&content=a%01b&type=1&token={token}", server::kBadForm, 400},
        {"mail not UTF-8", "addmail", "uid={uid}&pid=10&content=a%C3%28&type=1&token={token}", server::kBadForm, 400},
        {"mail type not a number", "addmail", "uid={uid}&pid=10&content=hi&type=x&token={token}", server::kBadForm, 400},
        {"cid not a number", "use", "uid={uid}&pid=10&cid=1.5&token={token}", server::kBadForm, 400},
    };
    for (const BadForm& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        if (c.body) {
            // The null bodies are told apart by endpoint: userinfo gets a device id of 129
            // characters, and the other case gets the long mail.
            body = c.body;
        } else if (std::string_view(c.endpoint) == "userinfo") {
            body = "pid=10&did=" + std::string(129, 'd');
        } else {
            body = "uid={uid}&pid=10&" + longMail + "&type=1&token={token}";
        }
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{uid}", std::to_string(a.uid)},
                                          {"{token}", a.token}}) {
            // Each search starts again from the front, which ends because neither a decimal id nor
            // a token contains its own mark. Bodies without marks stay as they are.
            for (std::size_t at; (at = body.find(mark)) != std::string::npos;) body.replace(at, mark.size(), value);
        }
        const std::string path = std::string(std::string_view(c.endpoint) == "proinfo" ? "/v1/api/" : "/v2/api/") + c.endpoint;
        // Sent raw, without EncodeForm, which would repair the very faults under test: a%zz would
        // go out as a%25zz and arrive as valid text.
        const HttpReply r = Send(path, body);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.Code(), c.code) << r.body.dump();
    }
    EXPECT_EQ(As(a, "friend").Code(), server::kOk);  // nothing above broke the user
}

TEST_P(ServerTest, AccessLogHasOneLinePerRequestAndNoSecrets) {
    const Player a = Register("device-with-a-secret-id");
    ASSERT_EQ(As(a, "addmail", {{"content", "private words"}, {"type", "1"}}).Code(), 0);
    server_->Stop();  // the logger runs after the reply is sent: stop to read every line
    const std::string text = AccessLogText();
    // Two requests were made, the registration and the mail, and each line ends in a newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.find(a.token), std::string::npos);
    EXPECT_EQ(text.find("device-with-a-secret-id"), std::string::npos);
    EXPECT_EQ(text.find("private words"), std::string::npos);
    std::size_t start = 0;
    // Takes one line at a time: end is the next newline, and start moves to the character after
    // it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line["status"], 200);
        EXPECT_EQ(line["code"], 0);
        // Holds for the registration too, although its form carries no uid: the log takes the id
        // of the user the request resolved to.
        EXPECT_EQ(line["uid"], a.uid);
    }
}

// Runs every test above once per back end, with names that end in /sqlite or /postgresql.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, ::testing::Values("sqlite", "postgresql"), BackendName);

// Both stores run concurrent writes in shared transactions, on behalf of other request threads.
class ConcurrentWritesTest : public ServerFixture {};

// A registration whose code cannot be drawn (the random source failed) fails alone: the writes
// that arrived with it are stored and answered, and none waits for ever.
TEST_P(ConcurrentWritesTest, AFailedDrawFailsOnlyItsOwnRegistration) {
    const server::Limits none{0, 0, 0, 500};
    constexpr int kThreads = 24;
    std::vector<std::optional<server::Storage::Registration>> results(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            results[i] = storage_->RegisterDevice(10, "device-" + std::to_string(i), "h", "a", none, [i] {
                if (i % 8 == 0) throw std::runtime_error("no randomness");
                return "CODE" + std::to_string(1000 + i);
            });
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        if (i % 8 == 0) {
            EXPECT_FALSE(results[i]) << i;
        } else {
            ASSERT_TRUE(results[i]) << i;
            EXPECT_EQ(results[i]->user.code, "CODE" + std::to_string(1000 + i));
        }
    }
    EXPECT_GT(storage_->Failures(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentWritesTest, ::testing::Values("sqlite", "postgresql"), BackendName);

// PostgreSQL's batches: replicas on one database, and the lock order between batches.
class SharedWritesTest : public ServerFixture {};

// Two replicas on one database registering the same devices at once, each in transactions shared
// with its other writes: every device is one user, whichever replica asked.
TEST_P(SharedWritesTest, TwoReplicasRegisteringTheSameDevicesMakeOneUserEach) {
    std::string error;
    const auto other = server::OpenStorage(backend_.Address(), 8, &error);
    ASSERT_NE(other, nullptr) << error;
    const server::Limits none{0, 0, 0, 500};
    constexpr int kDevices = 8, kPerReplica = 4;
    std::vector<std::int64_t> ids(2 * kDevices * kPerReplica, -1);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        threads.emplace_back([&, i] {
            server::Storage& replica = i % 2 ? *other : *storage_;
            const int device = static_cast<int>(i / 2) % kDevices;
            while (!go) std::this_thread::yield();
            const auto r =
                replica.RegisterDevice(10, "device-" + std::to_string(device), "h", "a", none,
                                       [device] { return "CODE" + std::to_string(1000 + device); });
            if (r) ids[i] = r->user.id;
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    std::set<std::int64_t> distinct;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::size_t first = (i / 2) % kDevices * 2;  // the device's first asker, on the first replica
        ASSERT_GT(ids[i], 0) << i;
        EXPECT_EQ(ids[i], ids[first]) << i;
        distinct.insert(ids[i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kDevices));
}

// Collects of one invite at once, every request sent by four threads (a client's retries), each
// thread in an order of its own: batches take their locks in one order, so none waits on another
// until PostgreSQL's deadlock check (a second's stall), and the invite pays once.
TEST_P(SharedWritesTest, ConcurrentCollectsInBatchesNeverDeadlock) {
    const server::Limits none{0, 0, 0, 500};
    const auto inviter =
        storage_->RegisterDevice(10, "inviter", "h", "a", none, [] { return std::string("CINVITER"); });
    const auto invitee =
        storage_->RegisterDevice(10, "invitee", "h", "a", none, [] { return std::string("CINVITEE"); });
    ASSERT_TRUE(inviter && invitee);
    ASSERT_EQ(storage_->UseInviteCode({invitee->user.id, 10, "h"}, "CINVITER", "", none),
              server::Outcome::Ok);
    const server::Session session{inviter->user.id, 10, "h"};
    const auto friends = storage_->FriendList(session, 0, 500);
    ASSERT_TRUE(friends && friends->friends.size() == 1u);
    const std::int64_t cid = friends->friends[0].cid;

    std::string error;
    auto replica = server::OpenStorage(backend_.Address(), 8, &error);
    ASSERT_NE(replica, nullptr) << error;
    constexpr int kThreads = 32, kRequests = 32;
    std::mutex mutex;
    std::set<std::string> paidRids;
    std::atomic<int> failed{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < kRequests; ++n) {
                const int request = (t % 2 ? kRequests - 1 - n : n) * 7 % kRequests;  // each a permutation
                char rid[33];
                std::snprintf(rid, sizeof rid, "%016x%016x", t / 4 + 1, request + 1);
                const auto r = replica->CollectReward(session, cid, rid);
                if (!r) {
                    ++failed;
                } else if (*r == server::Outcome::Ok) {
                    std::lock_guard lock(mutex);
                    paidRids.insert(rid);
                }
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    replica.reset();  // its sessions end, and with them their statistics reach the server
    EXPECT_EQ(paidRids.size(), 1u);
    EXPECT_EQ(failed, 0);

    PGconn* c = PQconnectdb(backend_.Address().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, "SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(c);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQfinish(c);
}

INSTANTIATE_TEST_SUITE_P(Postgresql, SharedWritesTest, ::testing::Values("postgresql"), BackendName);

}  // namespace
}  // namespace server_testing
