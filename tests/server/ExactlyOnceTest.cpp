// Request ids, the limits kept in the database, the friend list's pages, and storage failures that
// must never read as success.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "server/FailureLog.h"
#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

const std::string kRid1(32, 'a');
const std::string kRid2 = "0123456789ABCDEF0123456789abcdef";
const std::string kRid3(32, '7');

class ExactlyOnceTest : public ServerFixture {
  protected:
    // A as inviter, B as invitee with an uncollected invite of A; answers the invite's cid.
    std::string Invite(const Player& a, const Player& b) {
        EXPECT_EQ(As(b, "checkcode", {{"code", a.code}}).Code(), server::kOk);
        const HttpReply friends = As(a, "friend");
        for (const auto& f : friends.body["friends"]) {
            if (f["username"] == b.info["name"]) return std::to_string(f["cid"].get<std::int64_t>());
        }
        ADD_FAILURE() << friends.body.dump();
        return "";
    }
};

TEST_P(ExactlyOnceTest, ARetryWithTheSameRequestIdGetsTheFirstAnswerAgain) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    const Player c = Register("device-c");

    // checkcode: the retry of a success is a success, not "already used".
    EXPECT_EQ(As(b, "checkcode", {{"code", a.code}, {"rid", kRid1}}).Code(), server::kOk);
    EXPECT_EQ(As(b, "checkcode", {{"code", a.code}, {"rid", kRid1}}).Code(), server::kOk);
    EXPECT_EQ(As(b, "checkcode", {{"code", a.code}, {"rid", kRid2}}).Code(), server::kCodeAlreadyUsed);
    // A refusal is kept too: the same rid answers "unknown code" even once the code would work.
    EXPECT_EQ(As(c, "checkcode", {{"code", "ZZZZZZZZ"}, {"rid", kRid1}}).Code(), server::kUnknownCode);
    EXPECT_EQ(As(c, "checkcode", {{"code", "ZZZZZZZZ"}, {"rid", kRid1}}).Code(), server::kUnknownCode);
    EXPECT_EQ(As(c, "checkcode", {{"code", a.code}, {"rid", kRid1}}).Code(), server::kRequestIdReused);

    HttpReply friends = As(a, "friend");
    ASSERT_EQ(friends.body["friends"].size(), 1u) << friends.body.dump();
    const std::string cid = std::to_string(friends.body["friends"][0]["cid"].get<std::int64_t>());
    // use: paid once, the reply repeatable; upper and lower case name the same rid.
    EXPECT_EQ(As(a, "use", {{"cid", cid}, {"rid", kRid2}}).Code(), server::kOk);
    std::string lower = kRid2;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(As(a, "use", {{"cid", cid}, {"rid", lower}}).Code(), server::kOk);
    EXPECT_EQ(As(a, "use", {{"cid", cid}, {"rid", kRid3}}).Code(), server::kAlreadyCollected);
    EXPECT_EQ(As(a, "use", {{"cid", cid}}).Code(), server::kAlreadyCollected);
    EXPECT_EQ(As(a, "use", {{"cid", "999"}, {"rid", kRid2}}).Code(), server::kRequestIdReused);
    // A rid is the user's own: the same one from another user is another request.
    EXPECT_EQ(As(c, "use", {{"cid", cid}, {"rid", kRid2}}).Code(), server::kUnknownFriend);
    // And a stored answer is for the user only: a wrong token learns nothing.
    Player thief = a;
    thief.token = std::string(64, '0');
    EXPECT_EQ(As(thief, "use", {{"cid", cid}, {"rid", kRid2}}).Code(), server::kUnauthorised);
    EXPECT_EQ(As(a, "friend").body["count"], 1);

    for (const std::string& bad :
         std::vector<std::string>{"", "abc", std::string(31, 'a'), std::string(33, 'a'), std::string(32, 'g'),
                                  std::string(31, 'a') + " "}) {
        const HttpReply r = As(a, "use", {{"cid", cid}, {"rid", bad}});
        EXPECT_EQ(r.status, 400) << "'" << bad << "'";
        EXPECT_EQ(r.Code(), server::kBadRequestId) << "'" << bad << "'";
    }
}

TEST_P(ExactlyOnceTest, ConcurrentTwinsOfOneRequestIdPayOnceAndAnswerAlike) {
    const Player a = Register("device-a");
    const Player b = Register("device-b");
    const std::string cid = Invite(a, b);
    std::vector<int> codes(8, -1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        threads.emplace_back([&, i] { codes[i] = As(a, "use", {{"cid", cid}, {"rid", kRid1}}).Code(); });
    }
    for (auto& t : threads) t.join();
    for (const int code : codes) EXPECT_EQ(code, server::kOk);
    EXPECT_EQ(As(a, "friend").body["count"], 1);
}

// Sends userinfo as a load balancer would, naming the client's address.
HttpReply RegisterFrom(int port, const std::string& did, const std::string& address) {
    httplib::Client c("127.0.0.1", port);
    const auto res = c.Post("/v2/api/userinfo", {{"X-Real-IP", address}}, "pid=10&did=" + did,
                            "application/x-www-form-urlencoded");
    HttpReply out;
    if (!res) return out;
    out.status = res->status;
    out.body = nlohmann::json::parse(res->body, nullptr, false);
    return out;
}

TEST_P(ExactlyOnceTest, LimitsPerAddressUserAndInviterRefuseWithTheirOwnCodes) {
    TearDown();
    server::HttpOptions options;
    options.ratePerSecond = 0;
    options.trustedProxies = {"127.0.0.1"};
    StartServer(options, {}, server::Limits{3, 2, 2, 500});
    const int port = server_->Port();

    // New accounts per client address; a returning device is not a new account.
    EXPECT_EQ(RegisterFrom(port, "d1", "10.0.0.1").Code(), server::kOk);
    EXPECT_EQ(RegisterFrom(port, "d2", "10.0.0.1").Code(), server::kOk);
    const HttpReply third = RegisterFrom(port, "d3", "10.0.0.1");
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.Code(), server::kTooManyAccounts);
    EXPECT_EQ(RegisterFrom(port, "d1", "10.0.0.1").Code(), server::kOk);
    EXPECT_EQ(RegisterFrom(port, "d3", "10.0.0.2").Code(), server::kOk);
    EXPECT_EQ(RegisterFrom(port, "d4", "not an address").Code(), server::kOk);  // counted as the proxy's own

    auto player = [&](const std::string& did, const std::string& address) {
        const HttpReply r = RegisterFrom(port, did, address);
        Player p;
        p.info = r.body["info"];
        p.uid = p.info.value("userId", 0);
        p.code = p.info.value("code", "");
        p.token = p.info.value("token", "");
        return p;
    };
    const Player inviter = player("inviter", "10.1.0.1");
    const Player guesser = player("guesser", "10.1.0.2");
    const Player x = player("x", "10.1.0.3");
    const Player y = player("y", "10.1.0.4");
    ASSERT_TRUE(inviter.uid && guesser.uid && x.uid && y.uid);

    // Wrong codes per user and hour: then even the right code waits.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(As(guesser, "checkcode", {{"code", "ZZZZZZZZ"}}).Code(), server::kUnknownCode);
    const HttpReply blocked = As(guesser, "checkcode", {{"code", inviter.code}});
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(blocked.Code(), server::kTooManyGuesses);
    EXPECT_EQ(As(x, "checkcode", {{"code", "ZZZZZZZZ"}}).Code(), server::kUnknownCode);  // others guess on

    // Invites credited per inviter and day; a refused invitee may use another code.
    EXPECT_EQ(As(x, "checkcode", {{"code", inviter.code}}).Code(), server::kOk);
    const Player z = player("z", "10.1.0.5");
    EXPECT_EQ(As(z, "checkcode", {{"code", inviter.code}}).Code(), server::kOk);
    EXPECT_EQ(As(y, "checkcode", {{"code", inviter.code}}).Code(), server::kInviterFull);
    EXPECT_EQ(As(y, "checkcode", {{"code", x.code}}).Code(), server::kOk);
    EXPECT_EQ(As(inviter, "friend").body["friends"].size(), 2u);
}

TEST_P(ExactlyOnceTest, TheFriendListShowsUncollectedInvitesFirstInPages) {
    TearDown();
    server::HttpOptions options;
    options.ratePerSecond = 0;
    StartServer(options, {}, server::Limits{0, 0, 0, 2});
    const Player a = Register("device-a");
    std::vector<Player> friends;
    for (const char* did : {"f1", "f2", "f3"}) {
        friends.push_back(Register(did));
        EXPECT_EQ(As(friends.back(), "checkcode", {{"code", a.code}}).Code(), server::kOk);
    }
    HttpReply page = As(a, "friend");
    ASSERT_EQ(page.body["friends"].size(), 2u) << page.body.dump();
    const std::string oldest = std::to_string(page.body["friends"][0]["cid"].get<std::int64_t>());
    EXPECT_EQ(As(a, "use", {{"cid", oldest}}).Code(), server::kOk);

    page = As(a, "friend");
    EXPECT_EQ(page.body["page"], 0);
    EXPECT_EQ(page.body["more"], true);
    ASSERT_EQ(page.body["friends"].size(), 2u);
    EXPECT_EQ(page.body["friends"][0]["username"], friends[1].info["name"]);
    EXPECT_EQ(page.body["friends"][1]["username"], friends[2].info["name"]);
    EXPECT_EQ(page.body["friends"][0]["status"], 0);
    EXPECT_EQ(page.body["count"], 1);
    page = As(a, "friend", {{"page", "1"}});
    EXPECT_EQ(page.body["page"], 1);
    EXPECT_EQ(page.body["more"], false);
    ASSERT_EQ(page.body["friends"].size(), 1u);
    EXPECT_EQ(page.body["friends"][0]["status"], 1);
    EXPECT_EQ(As(a, "friend", {{"page", "9"}}).body["friends"].size(), 0u);
    EXPECT_EQ(As(a, "friend", {{"page", "-1"}}).Code(), server::kBadForm);
}

INSTANTIATE_TEST_SUITE_P(Backends, ExactlyOnceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

// A disk that fills under SQLite: every registration either failed or was stored; none hands out
// a user that is not there.
TEST(SqliteFullDisk, ARegistrationThatWasNotStoredIsAFailure) {
    Backend backend("sqlite");
    server::Storage* storage = backend.Open(2);
    ASSERT_NE(storage, nullptr) << backend.Error();
    const server::Limits none{0, 0, 0, 500};
    int serial = 0;
    auto code = [&serial] { return "CODE" + std::to_string(1000 + serial++); };
    ASSERT_TRUE(storage->RegisterDevice(10, "warm-up", "h", "a", none, code));

    // Files may grow no further than they are now (plus a page): the next writes meet a full disk.
    std::uintmax_t largest = 0;
    const auto folder = std::filesystem::path(backend.Address()).parent_path();
    for (const auto& f : std::filesystem::directory_iterator(folder))
        largest = std::max(largest, f.file_size());
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = largest + 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::vector<std::pair<std::string, std::int64_t>> stored;
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string did = "device-" + std::to_string(i);
        const auto r = storage->RegisterDevice(10, did, "h", "a", none, code);
        if (r && r->outcome == server::Outcome::Ok) {
            stored.emplace_back(did, r->user.id);
        } else {
            ++failed;
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_GT(failed, 0) << "the disk never filled";
    EXPECT_GT(storage->Failures(), 0);
    std::set<std::int64_t> ids;
    for (const auto& [did, id] : stored) {
        EXPECT_TRUE(ids.insert(id).second) << "user " << id << " handed out twice";
        const auto again = storage->RegisterDevice(10, did, "h", "a", none, code);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->user.id, id) << did << " was answered but not stored";
    }
}

TEST(FailureLog, RepeatedFailuresWriteOneLinePerIntervalWithACount) {
    server::FailureLog log("Test", std::chrono::seconds(10));
    const auto t0 = server::FailureLog::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 1000; ++i) log.Report("database down", t0 + std::chrono::milliseconds(i));
    EXPECT_EQ(log.Lines(), 1);
    log.Report("database down", t0 + std::chrono::seconds(11));
    EXPECT_EQ(log.Lines(), 2);
    EXPECT_EQ(log.Count(), 1001);
}

}  // namespace
}  // namespace server_testing
