/*
 * Checks the settings parser and the desktop versions of the ad, store, attribution, analytics and
 * offer wall services. Settings are parsed from text line by line, and a refused line leaves the
 * earlier value in place. The desktop services queue delayed work on a scheduler, which the tests
 * run by passing it a later time instead of stepping frames. Whatever a player would decide is
 * answered immediately by a scripted view, so a show or a purchase is finished when the call
 * returns. Files go to a temporary data directory.
 */
#include <fstream>

#include "PlatformFixture.h"
#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/testing/TempDir.h"
#include "sdk/Desktop.h"
#include "sdk/EventLog.h"

namespace {

TEST(SettingsTest, GoodValuesReplaceDefaultsAndBadOnesAreLoggedAndKept) {
    sdk::Settings s;
    const std::string text =
        "# comment\n"
        "config_url = https://cfg.example/zc/\n"
        "video_reward_id1 = 0123456789abcdef0123456789abcdef\n"
        "video_reward_id2 = 0123456789ABCDEF0123456789ABCDEF\n"  // upper case: refused
        "ironsource_app_key = 1234\n"                             // too short
        "flurry_api_key = ABCDEFGHIJ0123456789\n"
        "game_server_url = ftp://x\n"                             // not a web address
        "is_link = yes\n"
        "video_length = 0\n"                                      // out of range
        "no equals sign\n"
        "mystery = 1\n";
    int problems = sdk::Settings::Parse(text, "test.conf", s);
    // The six are the upper-case id, the short key, the ftp address, the zero length, the line
    // without an equals sign and the unknown key. The comment line is not a problem.
    EXPECT_EQ(problems, 6);
    const sdk::Settings d;
    EXPECT_EQ(s.config_url, "https://cfg.example/zc/");
    EXPECT_EQ(s.video_reward_id1, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.video_reward_id2, d.video_reward_id2);
    EXPECT_EQ(s.ironsource_app_key, d.ironsource_app_key);
    EXPECT_EQ(s.flurry_api_key, "ABCDEFGHIJ0123456789");
    EXPECT_EQ(s.game_server_url, d.game_server_url);
    EXPECT_TRUE(s.is_link);
    EXPECT_EQ(s.video_length, d.video_length);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find("test.conf:11"), std::string::npos);
    // The built-in defaults pass their own checks.
    sdk::Settings again = d;
    // Describe writes text that Parse accepts, so a default that broke its own rule would appear
    // here as a problem.
    EXPECT_EQ(sdk::Settings::Parse(sdk::Settings::Describe(), "describe", again), 0);
    EXPECT_NE(sdk::Settings::Describe().find("video_reward_id3"), std::string::npos);
}

// No game server unless one is named; only a web address can be one, and an empty value removes it.
TEST(SettingsTest, TheGameServerIsOptionalAndMustBeAWebAddress) {
    EXPECT_EQ(sdk::Settings{}.game_server_url, "");
    // Starts from a value already set, so the cases can tell a refused line, which keeps it, from
    // an empty value, which clears it.
    struct Case {
        const char* before;
        const char* line;
        const char* after;
        int problems;
    } const cases[] = {
        {"", "game_server_url = https://games.example:8443/\n", "https://games.example:8443/", 0},
        {"http://127.0.0.1:8088", "game_server_url =\n", "", 0},
        {"", "game_server_url = file:///srv/game\n", "", 1},
        {"http://a.example", "game_server_url = not an address\n", "http://a.example", 1},
    };
    for (const Case& c : cases) {
        sdk::Settings s;
        s.game_server_url = c.before;
        EXPECT_EQ(sdk::Settings::Parse(c.line, "test.conf", s), c.problems) << c.line;
        EXPECT_EQ(s.game_server_url, c.after) << c.line;
    }
}

TEST(SettingsTest, TheFirstExistingFileWins) {
    engine::TempDir dir;
    std::ofstream(dir.path() / "b.conf") << "tapjoy_placement = wall_two\n";
    std::ofstream(dir.path() / "c.conf") << "tapjoy_placement = wall_three\n";
    // a.conf does not exist, so b.conf is the first one found. c.conf sets the same key and would
    // win if later files were merged on top.
    auto s = sdk::Settings::Load({dir.path() / "a.conf", dir.path() / "b.conf", dir.path() / "c.conf"});
    EXPECT_EQ(s.tapjoy_placement, "wall_two");
    // With no file found the built-in default remains.
    EXPECT_EQ(sdk::Settings::Load({dir.path() / "none"}).tapjoy_placement, "offerwall");
}

// A view that answers at once, as a player would.
struct AnsweringUi : sdk::IDesktopUi {
    // The player's answers to the next video and the next purchase; tests change them between
    // calls.
    bool watch = true, buy = true;
    std::vector<std::string> shown;
    void Toast(const std::string& t) override { shown.push_back("toast " + t); }
    void AskQuit(std::function<void()> yes) override {
        shown.push_back("quit?");
        // The callbacks run inside the call itself, so the SDK has to cope with being answered
        // before its own call returns.
        yes();
    }
    void ShowVideoBreak(double seconds, std::function<void(bool)> done) override {
        shown.push_back("break " + std::to_string(static_cast<int>(seconds)));
        done(watch);
    }
    void ShowStoreSheet(const StoreSheet& s, std::function<void(bool)> done) override {
        shown.push_back("sheet " + s.title + " " + s.price + " " + s.notice);
        done(buy);
    }
    void ShowOfferWall(const OfferWallSheet& s, std::function<void(int)> credit, std::function<void()> closed) override {
        shown.push_back("wall " + s.title);
        credit(0);
        credit(0);  // a task credits once
        closed();
    }
};

class DesktopSdkTest : public PlatformTest {
  protected:
    engine::TempDir dir;
    // Shared with the SDK under test, so changing an answer here affects an SDK that has already
    // been made.
    std::shared_ptr<AnsweringUi> ui = std::make_shared<AnsweringUi>();
    void SetUp() override {
        PlatformTest::SetUp();
        engine::DataDir::Set(dir.path());
    }
    void TearDown() override {
        // The data directory setting is global; it is cleared before the temporary directory is
        // destroyed together with the fixture, so later tests do not point at a deleted path.
        engine::DataDir::Set({});
        PlatformTest::TearDown();
    }
};

TEST_F(DesktopSdkTest, AVideoWatchedToTheEndPaysAndAnEarlyCloseOnlyCloses) {
    auto desk = sdk::MakeDesktopSdk(settings, ui);
    std::vector<std::string> events;
    desk.ads->OnRewardedVideoLoadedEvent.Add([&](std::string id) { events.push_back("loaded " + id); });
    desk.ads->OnRewardedVideoReceivedRewardEvent.Add([&](std::string, std::string, float) { events.push_back("reward"); });
    desk.ads->OnRewardedVideoClosedEvent.Add([&](std::string) { events.push_back("closed"); });
    desk.ads->RequestRewardedVideo("u1");
    // Run takes an absolute time and does due work up to it. The clock itself stands still here,
    // so both runs are measured from the same moment: 1 s is too early and the load delay plus
    // 0.01 s is just late enough.
    desk.scheduler->Run(engine::Time::unscaledTime() + 1.0);
    EXPECT_TRUE(events.empty()) << "loading takes a moment";
    desk.scheduler->Run(engine::Time::unscaledTime() + settings.video_load_delay + 0.01);
    ASSERT_EQ(events, std::vector<std::string>{"loaded u1"});
    desk.ads->ShowRewardedVideo("u1");
    // The view answers immediately, so both events arrive during the show, with the reward ahead
    // of the close.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded u1", "reward", "closed"}));
    // A shown video is used up, so the unit has to be requested again before the second half can
    // show it.
    EXPECT_FALSE(desk.ads->HasRewardedVideo("u1"));

    ui->watch = false;
    events.clear();
    desk.ads->RequestRewardedVideo("u1");
    desk.scheduler->Run(engine::Time::unscaledTime() + 100);
    desk.ads->ShowRewardedVideo("u1");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded u1", "closed"}));
}

TEST_F(DesktopSdkTest, TheDemoStoreSaysItChargesNothingAndCancelIsAUserCancelledFailure) {
    auto desk = sdk::MakeDesktopSdk(settings, ui);
    std::vector<std::string> events;
    desk.store->OnPurchaseComplete.Add([&](sdk::Product p) { events.push_back("ok " + p.definition.id); });
    desk.store->OnPurchaseFailed.Add(
        [&](sdk::Product, sdk::PurchaseFailureReason r) { events.push_back(std::string("failed ") + sdk::ToString(r)); });
    desk.store->Initialize({{"zentrixlink.003", sdk::ProductType::Consumable, {}, "1320 Coins", 4.99}});
    // Lets queued start-up work finish before the first purchase is tried.
    desk.scheduler->Run(engine::Time::unscaledTime() + 1);
    desk.store->InitiatePurchase("zentrixlink.003", "p");
    ui->buy = false;
    desk.store->InitiatePurchase("zentrixlink.003", "p");
    EXPECT_EQ(events, (std::vector<std::string>{"ok zentrixlink.003", "failed UserCancelled"}));
    // The sheet is the very first thing shown, and its notice tells the player that no money is
    // taken.
    EXPECT_EQ(ui->shown.front(), "sheet 1320 Coins $4.99 demo store: no money is charged");
}

TEST_F(DesktopSdkTest, AnalyticsAreAppendedAsJsonLinesAndTheWallCreditsOncePerTask) {
    settings.non_organic = true;
    auto desk = sdk::MakeDesktopSdk(settings, ui);
    desk.eventAnalytics->LogEvent("Video_FreeHint");
    desk.eventAnalytics->LogTimedEvent("AchievedLevel", {{"level", "3"}});
    std::string conversion;
    desk.attribution->OnConversionData.Add([&](std::string d) { conversion = d; });
    // The answer is delivered through the scheduler, so the string stays empty until the run on
    // the next line.
    desk.attribution->GetConversionData("AttributionManager");
    desk.scheduler->Run(engine::Time::unscaledTime() + 2);
    EXPECT_NE(conversion.find("Non"), std::string::npos);

    std::ifstream in(dir.path() / "analytics" / "events.jsonl");
    std::vector<nlohmann::json> lines;
    // Each line is parsed alone, and parse throws on a malformed one, so a record spread over two
    // lines would fail the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Two events were logged by hand; the third record comes from the attribution service.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"], "flurry");
    EXPECT_EQ(lines[0]["event"], "Video_FreeHint");
    EXPECT_EQ(lines[1]["params"]["level"], "3");
    EXPECT_EQ(lines[2]["service"], "attribution");
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));

    int credits = 0;
    desk.tokenOfferWall->OnOfferwallAdCredited.Add([&](std::map<std::string, std::string> d) { credits += std::stoi(d["credits"]); });
    desk.tokenOfferWall->Init("k");
    desk.scheduler->Run(engine::Time::unscaledTime() + 5);
    ASSERT_TRUE(desk.tokenOfferWall->IsOfferwallAvailable());
    desk.tokenOfferWall->ShowOfferwall();
    // The view credits task 0 twice, and 150 is the payment for one; if the repeat counted the sum
    // would be 300.
    EXPECT_EQ(credits, 150);
}

}  // namespace
