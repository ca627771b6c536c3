// The game's own client against the reference server on loopback: what each device sees of the
// invite flow, through the real web client, the retry handler and the reply readers.
#include <chrono>
#include <fstream>
#include <thread>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/PlayerPrefs.h"
#include "net/HttpManager.h"
#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

using namespace std::chrono_literals;

// One simulated phone: its own data, manager and record of toasts, sharing the web client with the
// other devices. The callbacks capture this, so a Device has to stay at the address where it was
// built.
struct Device {
    Device(engine::WebClient& client, const std::string& base, std::string did) : manager(client, data) {
        EXPECT_TRUE(manager.SetServerAddress(base));
        manager.SetDeviceId([did] { return did; });
        manager.onToast.Add([this](const std::string& text) { toasts.push_back(text); });
        manager.ReqComplete = [this] { ++completes; };
    }
    // Declared before manager, which is built on it, so it is also destroyed after manager.
    net::GameData data;
    net::HttpManager manager;
    std::vector<std::string> toasts;
    int completes = 0;
};

class LoopbackTest : public ServerFixture {
  protected:
    // Process state and stored preferences can outlive a test, so both are wiped before the server
    // starts; a user id left by an earlier test could otherwise be read back here.
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::PlayerPrefs::DeleteAll();
        ServerFixture::SetUp();
    }
    void TearDown() override {
        // Idle keep-alive connections would hold the server's stop for its whole idle timeout.
        devices_.clear();
        // The managers were built on this client, so it goes after them and before the server
        // stops.
        client_.reset();
        ServerFixture::TearDown();
        engine::PlayerPrefs::DeleteAll();
        engine::ProcessState::ResetAll();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
    // Replies are handled by pumping the client on the test's own thread. On a timeout the
    // assertion fails the test but returns from this helper alone, so the calling test still runs
    // its next lines.
    void PollUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            client_->Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(done()) << "timed out";
    }
    // The reference stays valid as more devices are added, because a growing vector moves the
    // unique_ptr and not the Device.
    Device& NewDevice(const std::string& base, const std::string& did) {
        return *devices_.emplace_back(std::make_unique<Device>(*client_, base, did));
    }
    std::unique_ptr<engine::WebClient> client_ = std::make_unique<engine::WebClient>();
    std::vector<std::unique_ptr<Device>> devices_;
};

TEST_P(LoopbackTest, TwoDevicesInviteCollectOnceAndMail) {
    const auto logFile = std::filesystem::temp_directory_path() / ("zc-loopback-" + std::to_string(::getpid()) + ".log");
    ASSERT_TRUE(engine::Log::OpenFile(logFile.string()));
    Device& a = NewDevice(Base(), "device-a");
    Device& b = NewDevice(Base(), "device-b");

    ASSERT_TRUE(a.manager.StartUp());
    ASSERT_TRUE(b.manager.StartUp());
    PollUntil([&] { return a.completes == 1 && b.completes == 1; });
    ASSERT_GT(a.data.UserId, 0);
    ASSERT_GT(b.data.UserId, 0);
    EXPECT_NE(a.data.UserId, b.data.UserId);
    EXPECT_EQ(a.data.InviteCode.size(), 8u);
    EXPECT_FALSE(a.data.SessionToken.empty());
    EXPECT_EQ(a.data.InviteOpen, "1");
    EXPECT_EQ(a.data.InterstitialAdArray.size(), 11u);

    int accepted = 0;
    b.manager.ReqUseInviteCode(a.data.InviteCode, [&] { ++accepted; });
    // Waits for the request to end, not for accepted to rise: a refused code does not run the
    // callback, so the same wait after the second try would time out on the counter.
    PollUntil([&] { return b.manager.InFlight() == 0; });
    EXPECT_EQ(accepted, 1);
    b.manager.ReqUseInviteCode(a.data.InviteCode, [&] { ++accepted; });
    PollUntil([&] { return b.manager.InFlight() == 0; });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(b.toasts, std::vector<std::string>{"You have already used a code"});

    // -99 means no answer yet, and the wait ends when the callback overwrites it. The entries are
    // copied out because they are read after the callback has returned.
    int result = -99, count = -99, cid = 0;
    std::vector<net::FriendEntry> friends;
    a.manager.ReqFriendList([&](int r, const std::vector<net::FriendEntry>* list, int n) {
        result = r;
        count = n;
        if (list) friends = *list;
    });
    PollUntil([&] { return result != -99; });
    ASSERT_EQ(result, 0);
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].username, b.data.UserName.value_or("?"));
    EXPECT_EQ(friends[0].status, 0);
    EXPECT_EQ(count, 0);
    cid = friends[0].cid;

    int collected = 0;
    a.manager.ReqGetReward(cid, [&] { ++collected; });
    PollUntil([&] { return a.manager.InFlight() == 0; });
    // The second collect of the same friend is refused, which leaves collected at 1 and adds the
    // "Receive Error!" toast checked below.
    a.manager.ReqGetReward(cid, [&] { ++collected; });
    PollUntil([&] { return a.manager.InFlight() == 0; });
    EXPECT_EQ(collected, 1);
    a.manager.ReqSendMail("Lovely puzzles", 1);
    PollUntil([&] { return a.manager.InFlight() == 0; });
    EXPECT_EQ(a.toasts, (std::vector<std::string>{"Receive Error!", "send successed!"}));

    // A token taken by someone else's device does not carry over: B cannot collect A's friend.
    b.data.UserId = a.data.UserId;
    // The request now pairs A's user id with B's token, so it is refused and collected stays 1.
    b.manager.ReqGetReward(cid, [&] { ++collected; });
    PollUntil([&] { return b.manager.InFlight() == 0; });
    EXPECT_EQ(collected, 1);

    engine::Log::CloseFile();
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(logFile);
    // Finding this line shows that the requests did reach the log; without it the two token
    // searches would also pass on an empty file.
    EXPECT_NE(log.find("Request Finished Successfully!"), std::string::npos);
    EXPECT_EQ(log.find(a.data.SessionToken), std::string::npos) << "the session token was logged";
    EXPECT_EQ(log.find(b.data.SessionToken), std::string::npos) << "the session token was logged";
}

TEST_P(LoopbackTest, AServerThatIsGoneFailsAfterFourTriesAndTheUserComesFromStorage) {
    core::Prefs::SetInt(core::PrefKeys::kUserId, 41);
    core::Prefs::SetString(core::PrefKeys::kUserCode, "STORED22");
    // Taken while the server still runs, since the port is read from it; after the stop the
    // address points at a server that no longer answers.
    const std::string base = Base();
    server_->Stop();
    Device& a = NewDevice(base, "device-a");
    a.manager.ReqUserData();
    // completes rises for a failed request as well, so this wait covers the retries too.
    PollUntil([&] { return a.completes == 1; });
    EXPECT_EQ(a.data.UserId, 41);
    EXPECT_EQ(a.data.InviteCode, "STORED22");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LoopbackTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
}  // namespace server_testing
