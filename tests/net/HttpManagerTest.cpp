#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <thread>

#include "core/PlayState.h"
#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/services/PlayerPrefs.h"
#include "core/Catalogue.h"
#include "net/HttpManager.h"
#include "net/InviteRewards.h"
#include "tests/net/FakeGameServer.h"

namespace net {
namespace {

using namespace std::chrono_literals;
using testing_support::FakeGameServer;
namespace keys = core::PrefKeys;

constexpr const char* kVersion =
    R"({"code":0,"open":1,"open1":"25","open2":"30","open3":"1|0","open4":"0","open9":"0"})";
constexpr const char* kUser =
    R"({"code":0,"info":{"userId":77,"name":"Player 77","code":"ABCD2345","white":true,"isuse":false,"savetime":0,"token":"tok77"}})";

std::string VersionWithRestore(const std::string& open9) {
    return R"({"code":0,"open":0,"open1":"","open2":"","open3":"","open4":"","open9":")" + open9 + R"("})";
}

engine::WebSettings QuickSettings() {
    engine::WebSettings s;
    s.connectTimeout = 1s;
    s.totalTimeout = 3s;
    return s;
}

class HttpManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::PlayerPrefs::DeleteAll();
        ASSERT_TRUE(manager_.SetServerAddress(server_.BaseUrl() + "/"));
        manager_.SetDeviceId([] { return std::string("device-a"); });
        manager_.SetPlayState(&play_);
        manager_.onToast.Add([this](const std::string& text) { toasts_.push_back(text); });
        manager_.ReqComplete = [this] { ++completes_; };
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        engine::ProcessState::ResetAll();
    }

    // Polls like the frame loop until `done` holds (or 5 s pass).
    void PollUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            client_.Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(done()) << "timed out";
    }
    void PollUntilIdle() {
        PollUntil([this] { return manager_.InFlight() == 0; });
    }
    void LogIn(int uid = 77) {
        data_.UserId = uid;
        data_.SessionToken = "tok";
    }

    FakeGameServer server_;
    engine::WebClient client_{QuickSettings()};
    GameData data_;
    HttpManager manager_{client_, data_};
    std::vector<std::string> toasts_;
    int completes_ = 0;
    core::PlayState play_;  // fresh per case
};

TEST_F(HttpManagerTest, ThreeTransportFailuresThenSuccessDeliverTheSuccess) {
    server_.Script("friend", {FakeGameServer::Drop(), FakeGameServer::Drop(), FakeGameServer::Drop(),
                              FakeGameServer::Reply(R"({"code":0,"friends":[],"count":2})")});
    LogIn();
    std::vector<int> results;
    int count = -99;
    manager_.ReqFriendList([&](int result, const std::vector<FriendEntry>*, int n) {
        results.push_back(result);
        count = n;
    });
    PollUntilIdle();
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(count, 2);
    EXPECT_EQ(server_.Count("friend"), 4);
}

TEST_F(HttpManagerTest, FourFailuresDeliverTheFailureOnce) {
    server_.Script("use", std::vector<FakeGameServer::Step>(4, FakeGameServer::Drop()));
    server_.Always("use", FakeGameServer::Reply(R"({"code":0})"));  // a fifth try would succeed
    LogIn();
    int successes = 0;
    manager_.ReqGetReward(5, [&] { ++successes; });
    PollUntilIdle();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(toasts_, std::vector<std::string>{"Receive Error!"});
    EXPECT_EQ(server_.Count("use"), 4);
}

TEST_F(HttpManagerTest, EveryRequestRetriesOnItsOwnCounter) {
    // Two requests in flight at once: one fails three times, the other four; interleaved retries
    // must not share a counter.
    server_.Script("friend", {FakeGameServer::Drop(), FakeGameServer::Drop(), FakeGameServer::Drop(),
                              FakeGameServer::Reply(R"({"code":0,"friends":[],"count":0})")});
    server_.Script("checkcode", std::vector<FakeGameServer::Step>(4, FakeGameServer::Drop()));
    LogIn();
    int friendResult = -99, codeSuccesses = 0;
    manager_.ReqFriendList([&](int result, const std::vector<FriendEntry>*, int) { friendResult = result; });
    manager_.ReqUseInviteCode("ABCD2345", [&] { ++codeSuccesses; });
    EXPECT_EQ(manager_.InFlight(), 2u);
    PollUntilIdle();
    EXPECT_EQ(friendResult, 0);
    EXPECT_EQ(codeSuccesses, 0);
    EXPECT_EQ(toasts_, std::vector<std::string>{"The game server did not answer"});
    EXPECT_EQ(server_.Count("friend"), 4);
    EXPECT_EQ(server_.Count("checkcode"), 4);
}

TEST_F(HttpManagerTest, UnusableRepliesFailTheOperationWithoutRetry) {
    const char* bodies[] = {"<html>bad gateway</html>", R"({"code":"0"})", R"({"code":0,"count":1})",
                            R"({"code":0,"friends":[{"username":"A","status":0}],"count":0})", R"({"code":2})"};
    LogIn();
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        server_.Script("friend", {FakeGameServer::Reply(body)});
        const int before = server_.Count("friend");
        std::vector<int> results;
        manager_.ReqFriendList([&](int result, const std::vector<FriendEntry>* list, int count) {
            results.push_back(result);
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(count, 0);
        });
        PollUntilIdle();
        EXPECT_EQ(results, std::vector<int>{-1});
        EXPECT_EQ(server_.Count("friend"), before + 1);
    }
}

TEST_F(HttpManagerTest, WithUserIdZeroNothingIsSent) {
    data_.UserId = 0;
    std::vector<int> results;
    int successes = 0;
    manager_.ReqFriendList([&](int result, const std::vector<FriendEntry>* list, int count) {
        results.push_back(result);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0);
    });
    EXPECT_EQ(results, std::vector<int>{-1});  // at once, not at a later poll
    manager_.ReqUseInviteCode("ABCD2345", [&] { ++successes; });
    manager_.ReqGetReward(3, [&] { ++successes; });
    manager_.ReqSendMail("hello", 1);
    manager_.ReqSendMail("quiet", 0);
    EXPECT_EQ(toasts_, (std::vector<std::string>{"Not connected to the game server yet", "Receive Error!", "send failed!"}));
    EXPECT_EQ(manager_.InFlight(), 0u);
    std::this_thread::sleep_for(50ms);
    client_.Poll();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(successes, 0);
}

TEST_F(HttpManagerTest, WithoutAServerTheStartUpSendsNothing) {
    ASSERT_TRUE(manager_.SetServerAddress(""));
    EXPECT_FALSE(manager_.HasServer());
    EXPECT_FALSE(manager_.StartUp());
    EXPECT_EQ(manager_.InFlight(), 0u);
    EXPECT_EQ(completes_, 0);
    EXPECT_EQ(data_.UserId, 0);
    EXPECT_EQ(data_.InviteCode, "None");
}

TEST_F(HttpManagerTest, StartUpReadsTheSwitchesThenTheUserAndSendsTheTokenBack) {
    server_.Script("proinfo", {FakeGameServer::Reply(kVersion)});
    server_.Script("userinfo", {FakeGameServer::Reply(kUser)});
    EXPECT_TRUE(manager_.StartUp());
    PollUntil([this] { return completes_ > 0; });
    EXPECT_EQ(completes_, 1);

    EXPECT_TRUE(data_.CashOpen);
    EXPECT_EQ(data_.RateLimitLevel, 25);
    EXPECT_EQ(data_.CashDoubleLimitLevel, 30);
    EXPECT_EQ(data_.InterstitialAdArray, (std::vector<std::string>{"1", "0"}));  // a two-entry list stays two
    EXPECT_EQ(data_.InviteOpen, "0");
    EXPECT_EQ(data_.UserId, 77);
    EXPECT_EQ(data_.UserName, "Player 77");
    EXPECT_EQ(data_.InviteCode, "ABCD2345");
    EXPECT_TRUE(data_.IsDebug);
    EXPECT_FALSE(data_.InviteCodeUsed);
    EXPECT_EQ(core::Prefs::GetInt(keys::kUserId), 77);
    EXPECT_EQ(core::Prefs::GetString(keys::kUserCode), "ABCD2345");
    EXPECT_EQ(core::Prefs::GetInt(keys::kUserCodeUsed, -1), 0);

    server_.Script("addmail", {FakeGameServer::Reply(R"({"code":0})")});
    manager_.ReqSendMail("a b&c", 1);
    PollUntilIdle();
    EXPECT_EQ(toasts_, std::vector<std::string>{"send successed!"});

    const auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].endpoint, "proinfo");
    EXPECT_EQ(seen[0].form, (std::vector<std::pair<std::string, std::string>>{{"pid", "10"}}));
    EXPECT_EQ(seen[1].form, (std::vector<std::pair<std::string, std::string>>{{"pid", "10"}, {"did", "device-a"}}));
    EXPECT_EQ(seen[2].form, (std::vector<std::pair<std::string, std::string>>{
                                {"uid", "77"}, {"pid", "10"}, {"content", "a b&c"}, {"type", "1"}, {"token", "tok77"}}));
}

TEST_F(HttpManagerTest, FailedVersionClearsCashAndEndsTheExchange) {
    data_.CashOpen = true;
    server_.Script("proinfo", {FakeGameServer::Reply(R"({"code":1})")});
    manager_.StartUp();
    PollUntil([this] { return completes_ > 0; });
    PollUntilIdle();
    EXPECT_FALSE(data_.CashOpen);
    EXPECT_EQ(server_.Count("userinfo"), 0);
    EXPECT_EQ(completes_, 1);
}

TEST_F(HttpManagerTest, FailedUserDataComesBackFromStorage) {
    core::Prefs::SetInt(keys::kUserId, 12);
    core::Prefs::SetString(keys::kUserName, "Kept");
    core::Prefs::SetString(keys::kUserCode, "KEEPCODE");
    core::Prefs::SetInt(keys::kUserCodeUsed, 1);
    server_.Script("userinfo", std::vector<FakeGameServer::Step>(4, FakeGameServer::Drop()));
    manager_.ReqUserData();
    PollUntil([this] { return completes_ > 0; });
    EXPECT_EQ(server_.Count("userinfo"), 4);
    EXPECT_EQ(data_.UserId, 12);
    EXPECT_EQ(data_.UserName, "Kept");
    EXPECT_EQ(data_.InviteCode, "KEEPCODE");
    EXPECT_TRUE(data_.InviteCodeUsed);

    // Nothing stored: user 0, an empty code, no name.
    engine::PlayerPrefs::DeleteAll();
    completes_ = 0;
    server_.Script("userinfo", {FakeGameServer::Reply(R"({"code":0,"info":{"userId":"x"}})")});
    manager_.ReqUserData();
    PollUntil([this] { return completes_ > 0; });
    EXPECT_EQ(data_.UserId, 0);
    EXPECT_EQ(data_.InviteCode, "");
    EXPECT_FALSE(data_.UserName);
    EXPECT_FALSE(data_.InviteCodeUsed);
}

TEST_F(HttpManagerTest, ALocallyUsedCodeStaysUsedWhateverTheServerSays) {
    core::Prefs::SetInt(keys::kUserCodeUsed, 1);
    server_.Script("userinfo", {FakeGameServer::Reply(kUser)});  // "isuse": false
    manager_.ReqUserData();
    PollUntil([this] { return completes_ > 0; });
    EXPECT_TRUE(data_.InviteCodeUsed);
    EXPECT_EQ(core::Prefs::GetInt(keys::kUserCodeUsed), 1);
}

TEST_F(HttpManagerTest, RestoreAppliesOnlyToTheStoredUser) {
    struct Case {
        const char* open9;
        std::optional<int> storedUser;
        bool restored;
    } const cases[] = {
        {"123|1|2|3|500|7", 123, true},  {"123|1|2|3|500|7", std::nullopt, false},
        {"123|1|2|3|500|7", 124, false}, {"0", 123, false},
        {"", 123, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open9) + " stored " + (c.storedUser ? std::to_string(*c.storedUser) : "none"));
        engine::PlayerPrefs::DeleteAll();
        if (c.storedUser) core::Prefs::SetInt(keys::kUserId, *c.storedUser);
        play_.SetPlayed({});
        int restores = 0;
        const auto handle = manager_.onRestored.Add([&](const RestoreData&) { ++restores; });
        completes_ = 0;
        server_.Script("proinfo", {FakeGameServer::Reply(VersionWithRestore(c.open9))});
        server_.Script("userinfo", {FakeGameServer::Reply(R"({"code":5})")});
        manager_.ReqVersion();
        PollUntil([this] { return completes_ > 0; });
        manager_.onRestored.Remove(handle);

        EXPECT_EQ(restores, c.restored ? 1 : 0);
        EXPECT_EQ(play_.Played(), (c.restored ? core::LevelPosition{1, 2, 3} : core::LevelPosition{}));
        EXPECT_DOUBLE_EQ(play_.Cash(), c.restored ? 7.0 : 0.0);
        EXPECT_EQ(play_.Coins(), c.restored ? 500 : 0);
    }
}

// A restored position the catalogue does not have would open an empty board: dropped whole.
TEST_F(HttpManagerTest, ARestoreIsCheckedAgainstTheCatalogue) {
    for (const int levelsPerPart : {4, 3}) {  // (1, 2, 3) is in the first catalogue only
        SCOPED_TRACE(levelsPerPart);
        core::LevelData data;
        for (int p = 0; p < 10; ++p) {
            data.parts.push_back({.name = "part", .num_levels = levelsPerPart});
            for (int l = 0; l < levelsPerPart; ++l) data.levels.push_back({"ACT", p * 10 + l + 1, {"CAT"}, {}});
        }
        const core::Catalogue catalogue = core::Catalogue::FromLevelData(data);
        manager_.SetCatalogue(&catalogue);
        engine::PlayerPrefs::DeleteAll();
        core::Prefs::SetInt(keys::kUserId, 123);
        play_.SetPlayed({});
        completes_ = 0;
        server_.Script("proinfo", {FakeGameServer::Reply(VersionWithRestore("123|1|2|3|500|7"))});
        server_.Script("userinfo", {FakeGameServer::Reply(R"({"code":5})")});
        manager_.ReqVersion();
        PollUntil([this] { return completes_ > 0; });
        manager_.SetCatalogue(nullptr);
        const bool restored = levelsPerPart == 4;
        EXPECT_EQ(play_.Played(), (restored ? core::LevelPosition{1, 2, 3} : core::LevelPosition{}));
        EXPECT_EQ(play_.Coins(), restored ? 500 : 0);
    }
}

TEST_F(HttpManagerTest, ARestoreOutsideTheBalanceRangesIsRefusedAndAnAppliedOneSaysWhatChanged) {
    struct Case {
        const char* open9;
        const char* toast;  // nullptr: refused, nothing applied or shown
    } const cases[] = {
        {"123|0|0|0|2147483647|7", nullptr},
        {"123|0|0|0|500|2147483647", nullptr},
        {"123|0|0|0|1000001|0", nullptr},
        {"123|0|0|0|500|97", nullptr},
        {"123|0|0|0|0|0", "Progress restored from the server: coins 4321 -> 0."},
        {"123|0|0|1|1000000|96",
         "Progress restored from the server: coins 4321 -> 1000000, cash $ 0.00 -> $ 96.00, level position "
         "changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open9);
        engine::PlayerPrefs::DeleteAll();
        core::Prefs::SetInt(keys::kUserId, 123);
        play_.SetPlayed({});
        play_.SetCoins(4321, {core::LedgerReason::Script});
        toasts_.clear();
        completes_ = 0;
        server_.Script("proinfo", {FakeGameServer::Reply(VersionWithRestore(c.open9))});
        server_.Script("userinfo", {FakeGameServer::Reply(R"({"code":5})")});
        manager_.ReqVersion();
        PollUntil([this] { return completes_ > 0; });
        if (c.toast) {
            EXPECT_EQ(toasts_, std::vector<std::string>{c.toast});
            // In the ledger as a restore, neither earned nor spent.
            const core::LedgerTotals totals = play_.Totals();
            const auto balances = play_.LedgerBalances();
            for (const core::Currency cur : core::kCurrencies) {
                EXPECT_EQ(totals[cur].Balance(), balances[static_cast<std::size_t>(cur)]) << core::CurrencyName(cur);
                EXPECT_EQ(totals[cur].earned + totals[cur].spent, 0) << core::CurrencyName(cur);
            }
        } else {
            EXPECT_TRUE(toasts_.empty());
            EXPECT_EQ(play_.Coins(), 4321);
            EXPECT_DOUBLE_EQ(play_.Cash(), 0.0);
        }
    }
}

TEST_F(HttpManagerTest, ARedirectIsAFailureAndTheDeviceIdGoesNowhereElse) {
    FakeGameServer elsewhere;
    elsewhere.Always("userinfo", FakeGameServer::Reply(kUser));
    for (const int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        server_.Always("userinfo",
                       FakeGameServer::Redirect(status, elsewhere.BaseUrl() + "/v2/api/userinfo"));
        completes_ = 0;
        manager_.ReqUserData();
        PollUntil([this] { return completes_ > 0; });
        EXPECT_EQ(data_.UserId, 0);
    }
    EXPECT_TRUE(elsewhere.Requests().empty());
}

bool IsRequestId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Every try of one collect carries one request id, kept until an answer is handled, also across a
// restart (the id lives in the stored settings) and when the screen that asked has gone.
TEST_F(HttpManagerTest, ACollectCarriesOneRequestIdUntilItsAnswerIsHandled) {
    LogIn();
    int paid = 0;
    server_.Script("use", std::vector<FakeGameServer::Step>(4, FakeGameServer::Drop()));
    manager_.ReqGetReward(5, [&] { ++paid; });
    PollUntilIdle();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(HttpManager::HasPendingCollect(5));
    EXPECT_FALSE(HttpManager::HasPendingCollect(6));

    {  // a restart: a new client over the same stored settings
        HttpManager restarted(client_, data_);
        ASSERT_TRUE(restarted.SetServerAddress(server_.BaseUrl()));
        engine::GameObject* panel = engine::World::Get().CreateObject("panel");
        server_.Script("use", {FakeGameServer::Drop(), FakeGameServer::Reply(R"({"code":0})")});
        restarted.ReqGetReward(5, [&] { ++paid; }, panel);
        engine::World::Get().Clear();  // the answer comes after the screen closed
        PollUntil([&] { return restarted.InFlight() == 0; });
        EXPECT_EQ(paid, 0);
        EXPECT_TRUE(HttpManager::HasPendingCollect(5));
    }
    server_.Script("use", {FakeGameServer::Reply(R"({"code":0})")});
    manager_.ReqGetReward(5, [&] { ++paid; });
    PollUntilIdle();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(HttpManager::HasPendingCollect(5));

    server_.Script("use", {FakeGameServer::Reply(R"({"code":8})")});
    manager_.ReqGetReward(6, [&] { ++paid; });
    PollUntilIdle();
    EXPECT_FALSE(HttpManager::HasPendingCollect(6)) << "any answer ends the action";

    std::vector<std::string> rids;
    for (const auto& seen : server_.Requests()) {
        if (seen.endpoint == "use") rids.push_back(seen.Field("rid"));
    }
    ASSERT_EQ(rids.size(), 8u);
    EXPECT_TRUE(IsRequestId(rids[0])) << rids[0];
    // cid 5: four tries, then two after the restart, then the one that is paid.
    EXPECT_EQ(std::count(rids.begin(), rids.end(), rids[0]), 7);
    EXPECT_NE(rids[7], rids[0]);
    EXPECT_TRUE(IsRequestId(rids[7]));
}

TEST_F(HttpManagerTest, ACodeUseKeepsItsRequestIdAndAnotherCodeGetsItsOwn) {
    LogIn();
    int accepted = 0;
    server_.Script("checkcode", std::vector<FakeGameServer::Step>(4, FakeGameServer::Drop()));
    manager_.ReqUseInviteCode("ABCD2345", [&] { ++accepted; });
    PollUntilIdle();
    EXPECT_EQ(HttpManager::PendingCode(), "ABCD2345");

    server_.Script("checkcode", {FakeGameServer::Reply(R"({"code":0})")});
    manager_.ReqUseInviteCode("ABCD2345", [&] { ++accepted; });
    PollUntilIdle();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(HttpManager::PendingCode(), std::nullopt);

    server_.Script("checkcode", {FakeGameServer::Reply(R"({"code":4})")});
    manager_.ReqUseInviteCode("WXYZ6789", [&] { ++accepted; });
    PollUntilIdle();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(HttpManager::PendingCode(), std::nullopt);

    const auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(seen[i].Field("rid"), seen[0].Field("rid")) << i;
    EXPECT_NE(seen[5].Field("rid"), seen[0].Field("rid"));
    EXPECT_EQ(seen[5].Field("code"), "WXYZ6789");
}

TEST_F(HttpManagerTest, CallbacksOfADestroyedOwnerAreSkipped) {
    server_.Always("checkcode", FakeGameServer::Reply(R"({"code":0})"));
    LogIn();
    engine::GameObject* panel = engine::World::Get().CreateObject("panel");
    int successes = 0;
    manager_.ReqUseInviteCode("ABCD2345", [&] { ++successes; }, panel);
    engine::World::Get().Clear();
    PollUntilIdle();
    EXPECT_EQ(server_.Count("checkcode"), 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(toasts_.empty());
}

TEST_F(HttpManagerTest, ServerAddressesAreCheckedBeforeUse) {
    struct Case {
        const char* base;
        bool ok;
    } const cases[] = {
        {"http://127.0.0.1:8088", true},
        {"https://games.example.org/zentrix/", true},
        {"HTTPS://[::1]:9/", true},
        {"ftp://example.org", false},
        {"example.org", false},
        {"http://", false},
        {"http://user:secret@example.org", false},
        {"http://example.org:0", false},
        {"http://example.org:99999", false},
        {"http://example.org:80x", false},
        {"http://example.org/?a=1", false},
        {"http://exa mple.org", false},
        {"http://example.org/\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        ASSERT_TRUE(manager_.SetServerAddress("http://before"));
        std::string error;
        EXPECT_EQ(manager_.SetServerAddress(c.base, &error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(manager_.WebUrl1(), "http://before/v1/api/");  // nothing changed
        }
    }
    ASSERT_TRUE(manager_.SetServerAddress("https://games.example.org/zentrix/"));
    EXPECT_EQ(manager_.WebUrl1(), "https://games.example.org/zentrix/v1/api/");
    EXPECT_EQ(manager_.WebUrl2(), "https://games.example.org/zentrix/v2/api/");
}

TEST_F(HttpManagerTest, InviteRewardsKeepToTheirCashLimits) {
    struct Case {
        double cash;
        double paid;
    } const codeCases[] = {{0, 1}, {90.0, 1}, {90.01, 0}};
    for (const Case& c : codeCases) {
        SCOPED_TRACE(c.cash);
        engine::PlayerPrefs::DeleteAll();
        data_.InviteCodeUsed = false;
        play_.SetCash(c.cash, {core::LedgerReason::Script});
        EXPECT_DOUBLE_EQ(InviteRewards::OnCodeAccepted(data_, play_), c.paid);
        EXPECT_DOUBLE_EQ(play_.Cash(), c.cash + c.paid);
        EXPECT_TRUE(data_.InviteCodeUsed);
        EXPECT_EQ(core::Prefs::GetInt(keys::kUserCodeUsed), 1);
    }
    EXPECT_DOUBLE_EQ(InviteRewards::FriendRewardAmount(5), 1.0);
    EXPECT_DOUBLE_EQ(InviteRewards::FriendRewardAmount(6), static_cast<double>(0.1f));
    play_.SetCash(95.0, {core::LedgerReason::Script});
    EXPECT_TRUE(InviteRewards::CanCollect(play_));
    EXPECT_DOUBLE_EQ(InviteRewards::OnRewardCollected(1.0, play_), 1.0);
    EXPECT_FALSE(InviteRewards::CanCollect(play_));
    EXPECT_DOUBLE_EQ(InviteRewards::OnRewardCollected(1.0, play_), 0.0);
    EXPECT_DOUBLE_EQ(play_.Cash(), 96.0);
}

}  // namespace
}  // namespace net
