#include <random>

#include "PlatformFixture.h"
#include "core/PrefKeys.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "net/AttributionManager.h"

using platform::PlatformData;
using platform::PlatformManager;

namespace {

// One player's situation for the cash check: progress, configuration, stored cash and link status,
// with the answer they should lead to.
struct CashCase {
    const char* what;
    int furthestIndex;               // the furthest level's index; its number is one more
    std::optional<int> configLimit;  // a downloaded CashLimitLevel (with Cash false), or none
    double storedCash;
    bool helperIsLink;
    bool expected;
};

TEST_F(PlatformTest, CheckIsShowCashFollowsTheLimitLevelAndRemembersAYes) {
    const CashCase cases[] = {
        {"level 21, no configuration: limit 20 passed", 20, std::nullopt, 0, false, true},
        {"level 20, no configuration: not yet", 19, std::nullopt, 0, false, false},
        {"level 21, downloaded limit 50", 20, 50, 0, false, false},
        {"level 51, downloaded limit 50", 50 - 0, 50, 0, false, true},
        {"an old player with cash", 0, 50, 0.45, false, true},
        {"a tracked-link install", 0, 50, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        engine::World::Get().Clear();
        set.phone->isLink = c.helperIsLink;
        Boot();
        auto* pm = Manager<PlatformManager>();
        ASSERT_NE(pm, nullptr);
        SetFurthestLevel(c.furthestIndex);
        core::Prefs::SetDouble(core::PrefKeys::kGameCash, c.storedCash);
        if (c.configLimit) {
            PlatformData data;
            data.Cash = false;
            data.CashLimitLevel = *c.configLimit;
            pm->GameData = data;
        }
        EXPECT_EQ(pm->CheckIsShowCash(), c.expected);
        EXPECT_EQ(core::Prefs::GetInt(core::PrefKeys::kSocialLinked), c.expected ? 1 : 0);
    }
}

TEST_F(PlatformTest, ConfigurationCashAndNonOrganicMakeACashPlayerAtAnyLevel) {
    Boot();
    auto* pm = Manager<PlatformManager>();
    pm->GameData = PlatformData{};  // Cash defaults to true
    pm->CheckIsLink();
    EXPECT_TRUE(pm->IsLink);
    EXPECT_EQ(core::Prefs::GetInt(core::PrefKeys::kSocialLinked), 1);

    // Non-organic attribution, no configuration, level 1.
    engine::PlayerPrefs::DeleteAll();
    pm->IsLink = false;
    pm->GameData.reset();
    Manager<net::AttributionManager>()->didReceiveConversionData(R"({"af_status":"Organic"})");
    EXPECT_FALSE(pm->CheckIsShowCash());
    Manager<net::AttributionManager>()->didReceiveConversionData(R"({"af_status":"Non-organic"})");
    EXPECT_TRUE(pm->isNonOrganic);
    EXPECT_TRUE(pm->CheckIsShowCash());
}

TEST_F(PlatformTest, DownloadedConfigurationWithEnableFalseQuitsOnTheNextFrame) {
    ConfigServer server(R"({"Enable": false, "Cash": false, "CashLimitLevel": 7, "CashProbability": "[1,2]"})");
    settings.config_url = server.base();
    engine::Device::ClearQuitRequest();
    Boot();
    for (int i = 0; i < 600 && !Manager<PlatformManager>()->GameData; ++i) {
        WebFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Manager<PlatformManager>()->GameData);
    EXPECT_EQ(Manager<PlatformManager>()->GameData->CashLimitLevel, 7);
    EXPECT_EQ(Manager<PlatformManager>()->GameData->RateLimitLevel, 5) << "a missing key keeps its default";
    EXPECT_NE(Manager<PlatformManager>()->GameData->ShareLink.find("?id="), std::string::npos);
    Frame();
    EXPECT_TRUE(engine::Device::QuitRequested());
    engine::Device::ClearQuitRequest();
    EXPECT_EQ(server.hits, 1);
}

// What the cash model is handed, and whether the stand-in model takes it (only 11 bands).
TEST_F(PlatformTest, OnlyABandListOfElevenReachesTheCashModel) {
    struct Recording final : core::ICashService {
        int resets = 0;
        std::vector<size_t> lists;
        double GetTotalCash() const override { return 0; }
        void InitCashProbability() override { ++resets; }
        void UpdateCashProbability(const nlohmann::json& list) override { lists.push_back(list.size()); }
    };
    const std::string ten = R"([{},{},{},{},{},{},{},{},{},{}])";
    const std::string eleven = R"([{},{},{},{},{},{},{},{},{},{},{}])";
    struct Case {
        const char* what;
        std::string body;
        std::vector<size_t> handed;
    } cases[] = {
        {"no CashProbability key", R"({"Cash": false})", {}},
        {"ten bands", nlohmann::json{{"CashProbability", ten}}.dump(), {10}},
        {"eleven bands", nlohmann::json{{"CashProbability", eleven}}.dump(), {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Get().Clear();
        auto cash = std::make_shared<Recording>();
        services.SetCash(cash);
        ConfigServer server(c.body);
        settings.config_url = server.base();
        Boot();
        for (int i = 0; i < 600 && !Manager<PlatformManager>()->GameData; ++i) {
            WebFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(Manager<PlatformManager>()->GameData);
        EXPECT_EQ(cash->resets, 1) << "the built-in bands are put back before the download";
        EXPECT_EQ(cash->lists, c.handed);
    }
    // The stand-in model refuses ten bands with a line saying so.
    services.SetCash(nullptr);
    services.Cash().UpdateCashProbability(nlohmann::json::parse(ten));
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find("not an array of 11 bands (10 entries)"),
              std::string::npos);
}

TEST_F(PlatformTest, FailedDownloadsAreRetriedWithAGrowingPause) {
    // 0.3 s doubling, capped at a minute.
    const std::pair<int, double> table[] = {{1, 0.3}, {2, 0.6}, {3, 1.2}, {5, 4.8}, {8, 38.4}, {9, 60}, {40, 60}};
    for (auto [n, d] : table) EXPECT_DOUBLE_EQ(PlatformManager::RetryDelay(n), d) << n;

    // A server that answers 500: 20 s of frames make a handful of attempts, not one every 0.3 s.
    ConfigServer server("oops", 500);
    settings.config_url = server.base();
    Boot();
    for (int i = 0; i < 20 * 60; ++i) {
        WebFrames(1);
        if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int attempts = Manager<PlatformManager>()->countTry();
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 7);
    EXPECT_FALSE(Manager<PlatformManager>()->GameData);
    EXPECT_FALSE(engine::Device::QuitRequested());
}

TEST_F(PlatformTest, UnreadableReplyLeavesNoConfigurationAndIsNotFetchedAgain) {
    ConfigServer server(R"({"Cash": "yes"})");
    settings.config_url = server.base();
    Boot();
    for (int i = 0; i < 300; ++i) {
        WebFrames(1);
        if (server.hits > 0 && i > 100) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    WebFrames(120);
    EXPECT_FALSE(Manager<PlatformManager>()->GameData);
    EXPECT_EQ(server.hits, 1);
    EXPECT_EQ(Manager<PlatformManager>()->countTry(), 0);
}

TEST_F(PlatformTest, PlatformDataReaderTakesMembersByNameAndRefusesWrongTypes) {
    auto full = PlatformData::Read(R"({"Cash":false,"Enable":false,"VersionCode":3,"RateLimitLevel":9,
        "CashLimitLevel":12,"CashDoubleLevel":4,"ShareLink":"s","CashProbability":"[]","Other":1})");
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->Cash);
    EXPECT_FALSE(full->Enable);
    EXPECT_EQ(full->CashLimitLevel, 12);
    EXPECT_EQ(full->CashProbability, "[]");
    // The third argument is the share link used when the text has none; the null error pointer
    // shows that a caller may ignore the reason.
    auto empty = PlatformData::Read("{}", nullptr, "https://store/details?id=x");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Cash);
    EXPECT_EQ(empty->CashLimitLevel, 50);
    EXPECT_EQ(empty->ShareLink, "https://store/details?id=x");
    // These cover empty text, a root that is not an object, a cut-off object, members of the wrong
    // type, a number too large for a 32-bit int and bytes that are not UTF-8.
    for (const char* bad : {"", "[]", "null", "{", R"({"Enable": 0.5})", R"({"CashLimitLevel": "50"})",
                            R"({"VersionCode": 99999999999})", "\xff\xfe"}) {
        // Declared inside the loop so that a message left by an earlier input cannot satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(PlatformData::Read(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(PlatformTest, PlatformDataReaderRefusesLevelSwitchesOutOfRangeNamingThem) {
    struct Case {
        const char* text;
        const char* named;  // nullptr: accepted
    } const cases[] = {
        {R"({"RateLimitLevel": -5})", "RateLimitLevel"},
        {R"({"CashLimitLevel": -2147483648})", "CashLimitLevel"},
        {R"({"CashDoubleLevel": 2147483647})", "CashDoubleLevel"},
        {R"({"CashDoubleLevel": 250001})", "CashDoubleLevel"},
        {R"({"VersionCode": -1})", "VersionCode"},
        {R"({"RateLimitLevel": 0, "CashLimitLevel": 250000, "CashDoubleLevel": 1})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto data = PlatformData::Read(c.text, &error);
        EXPECT_EQ(data.has_value(), c.named == nullptr);
        if (c.named) {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
}

TEST_F(PlatformTest, PlatformDataReaderSurvivesMangledConfigurations) {
    const std::string seed = R"({"Cash":true,"Enable":true,"VersionCode":1,"RateLimitLevel":5,)"
                             R"("CashLimitLevel":50,"CashDoubleLevel":0,"ShareLink":"https://x/?id=y",)"
                             R"("CashProbability":"[{\"Min\":0.1,\"Max\":0.5}]"})";
    // A fixed seed makes each run produce the same 3000 texts, so a failing round can be repeated.
    std::mt19937 rng(1234);
    // Holds JSON punctuation, digits, letters from the literals, a backslash, a control byte and a
    // byte that is invalid in UTF-8, so edits often land close to valid syntax.
    const std::string alphabet = "{}[]\":,.-0123456789eE truefalsn\\u\x01\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(rng() % 6);
        // Erasing can empty the text, and the modulo by its size would then divide by zero, hence
        // the second condition.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0: text.erase(at, 1 + rng() % 4); break;
                case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                default: text[at] = alphabet[rng() % alphabet.size()]; break;
            }
        }
        std::string error;
        auto data = PlatformData::Read(text, &error);
        // A mangled text may still be valid JSON, so success is allowed; what may not happen is a
        // refusal without a reason.
        EXPECT_TRUE(data.has_value() || !error.empty());
    }
}

TEST_F(PlatformTest, BackKeyAsksThePhoneHelperToExitInBothStrategies) {
    for (auto type : {platform::PlatformType::Store, platform::PlatformType::Normal}) {
        engine::World::Get().Clear();
        engine::Input::Reset();
        set.phone->calls.clear();
        root = engine::World::Get().CreateObject("Root");
        // The strategy is chosen from CurType at configuration; set it through a fresh manager.
        platform::CreatePlatformManagers(root, set.sdk, settings, services);
        Manager<PlatformManager>()->CurType = type;
        ConfigureWithPhone();
        Frame();
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        Frame();
        EXPECT_EQ(set.phone->Count("exitGame"), 1) << static_cast<int>(type);
    }
}

// A back arrow that takes Escape on its own screen wins over the exit, even when it is updated after
// the platform manager in the same frame (the arrow is made later, as a scene's header is).
TEST_F(PlatformTest, BackKeyTakenByTheScreenDoesNotAlsoExit) {
    struct Dialogs : core::IDialogService {
        int64_t claimed = -1;
        bool ShowDialog(core::DialogType, core::DialogShow) override { return false; }
        bool IsDialogShowing() const override { return false; }
        bool TookBackKey() const override { return claimed == engine::Time::frameCount(); }
        void ClaimBackKey() override { claimed = engine::Time::frameCount(); }
    };
    struct BackArrow : engine::Component {
        core::IDialogService* dialogs = nullptr;
        void Update() override {
            if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) dialogs->ClaimBackKey();
        }
    };
    auto dialogs = std::make_shared<Dialogs>();
    services.SetDialogs(dialogs);
    Boot();
    ConfigureWithPhone();
    Frame();
    auto* arrow = engine::World::Get().CreateObject("Back")->AddComponent<BackArrow>();
    arrow->dialogs = dialogs.get();
    Frame();
    set.phone->calls.clear();
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(set.phone->Count("exitGame"), 0);
    arrow->SetEnabled(false);
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(set.phone->Count("exitGame"), 1) << "with nothing taking it, the back key still exits";
}

TEST_F(PlatformTest, OnlyTheFreeCoinRewardIsPaidByThePlatformManager) {
    Boot();
    ReadyVideos();
    services.Play().SetCoins(100, {core::LedgerReason::Script});
    for (auto pos : {core::VideoRewardAdPos::FreeHint, core::VideoRewardAdPos::DoubleCoins,
                     core::VideoRewardAdPos::DoubleCash, core::VideoRewardAdPos::FreeCoin}) {
        services.Videos().ShowVideoReward(pos, "0", 0, 0.1f);
        Frames(15);  // the 0.2 s delay
        ASSERT_EQ(set.ads->Count("ShowRewardedVideo"), 1);
        set.ads->calls.clear();
        set.ads->DeliverWatched();
        set.ads->DeliverLoaded(set.ads->lastShown);
    }
    EXPECT_EQ(services.Play().Coins(), 120);
}

}  // namespace
