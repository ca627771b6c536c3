#include "PlatformFixture.h"

using platform::AdNetworkManager;

namespace {

class AdNetworkManagerTest : public PlatformTest {
  protected:
    AdNetworkManager* ads() const { return Manager<AdNetworkManager>(); }
    int Requests(const std::string& id) const { return set.ads->Count("RequestRewardedVideo " + id); }
};

TEST_F(AdNetworkManagerTest, AfterInitTwoUnitsAreAskedAtOnceAndTheFirstThroughTheCountdown) {
    Boot();
    const std::string id1 = settings.video_reward_id1, id2 = settings.video_reward_id2, id3 = settings.video_reward_id3;
    // The list starts with id2, so id2 is left to the countdown loop while id3 and id1 are
    // requested inside the initialised event itself.
    ASSERT_EQ(ads()->videoRewardIds(), (std::vector<std::string>{id2, id3, id1}));
    EXPECT_EQ(set.ads->Count("LoadPlugins"), 1);
    set.ads->OnSdkInitializedEvent.Raise(id2);
    EXPECT_EQ(Requests(id3), 1);
    EXPECT_EQ(Requests(id1), 1);
    EXPECT_EQ(Requests(id2), 0) << "the first unit waits for the per-frame loop";
    Frame();
    EXPECT_EQ(Requests(id2), 1);
    EXPECT_EQ(ads()->videoReqDelay(), 30);
    // Nothing more for 31 s while nothing is loaded...
    Frames(30 * 60);
    EXPECT_EQ(set.ads->Count("RequestRewardedVideo"), 3);
    EXPECT_GE(ads()->videoReqDelay(), 0);
    Frames(90);
    // ...then the cursor moves on to the next unit that is not loaded.
    EXPECT_EQ(set.ads->Count("RequestRewardedVideo"), 4);
    // The cursor moves from id2 to id3, which already had one request at initialisation, so its
    // own count becomes 2.
    EXPECT_EQ(Requests(id3), 2);
}

TEST_F(AdNetworkManagerTest, ARewardOrCloseEndsTheCountdownAtOnce) {
    Boot();
    set.ads->OnSdkInitializedEvent.Raise("x");
    Frame();
    ASSERT_EQ(ads()->videoReqDelay(), 30);
    set.ads->OnRewardedVideoClosedEvent.Raise("x");
    EXPECT_EQ(ads()->videoReqDelay(), -1);
    Frame();
    EXPECT_EQ(set.ads->Count("RequestRewardedVideo"), 4) << "the next request goes out on the next frame";
    // The old countdown routine does not speed up the new one.
    Frames(60 * 5);
    // 300 frames are 5 s, so 30 has dropped to about 25; two routines counting together would have
    // left about 20.
    EXPECT_NEAR(ads()->videoReqDelay(), 25, 1);
}

TEST_F(AdNetworkManagerTest, ShowWithAnEmptyCacheFailsAndWithOneCachedVideoTellsClosedListenersFirst) {
    Boot();
    std::vector<std::string> journal;
    ads()->OnVideoFailedCallback.Add([&](std::string) { journal.push_back("failed"); });
    ads()->OnVideoClosedCallback.Add([&](std::string) {
        // Recording the show count at the moment of the callback proves the order: 0 means the
        // listener ran before the SDK was told to show anything.
        journal.push_back("closed, shows so far " + std::to_string(set.ads->Count("ShowRewardedVideo")));
    });
    ads()->ShowRewardedVideo(4);
    EXPECT_EQ(set.phone->toasts.back(), "Sorry, the ad failed to initialize, please restart the game!");
    EXPECT_TRUE(journal.empty());

    set.ads->OnSdkInitializedEvent.Raise("x");
    // Once the SDK is initialised an empty cache does reach the failed listeners; before that the
    // player gets a toast and no callback.
    ads()->ShowRewardedVideo(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(set.phone->toasts.back(), "The ad is loading, please wait a moment!");

    set.ads->DeliverLoaded(settings.video_reward_id3);
    set.ads->DeliverLoaded(settings.video_reward_id1);
    ASSERT_EQ(ads()->videoCache().size(), 2u);
    ads()->ShowRewardedVideo(4);
    EXPECT_EQ(journal.back(), "closed, shows so far 0");
    // The cache is served in order of arrival: id3 was loaded first, so it is shown and id1 stays.
    EXPECT_EQ(set.ads->lastShown, settings.video_reward_id3);
    EXPECT_EQ(ads()->videoCache(), (std::vector<std::string>{settings.video_reward_id1}));
    EXPECT_EQ(ads()->curVideoPos(), 4);
}

TEST_F(AdNetworkManagerTest, RewardsReachEveryListenerWithThePositionAndASecondRewardPaysNobody) {
    Boot();
    ReadyVideos();
    std::vector<int> heard;
    ads()->OnVideoCallback.Add([&](int pos) { heard.push_back(pos); });
    ads()->ShowRewardedVideo(3);
    set.ads->OnRewardedVideoReceivedRewardEvent.Raise(set.ads->lastShown, "l", 1);
    set.ads->OnRewardedVideoReceivedRewardEvent.Raise(set.ads->lastShown, "l", 1);
    // The first reward uses up position 3 and resets it to -1, so the repeat still calls the
    // listener but with a position that matches no reward.
    EXPECT_EQ(heard, (std::vector<int>{3, -1}));
    EXPECT_EQ(ads()->curVideoPos(), -1);
}

TEST_F(AdNetworkManagerTest, EventsRemoveTheirUnitFromTheCacheAndAreReportedInOrder) {
    Boot();
    ReadyVideos();
    ASSERT_EQ(ads()->videoCache().size(), 3u);
    set.ads->OnRewardedVideoFailedEvent.Raise(settings.video_reward_id1, "NO_FILL");
    set.ads->OnRewardedVideoExpiredEvent.Raise(settings.video_reward_id2);
    set.ads->OnRewardedVideoLeavingApplicationEvent.Raise("unknown");
    EXPECT_EQ(ads()->videoCache(), (std::vector<std::string>{settings.video_reward_id3}));
    // Duplicates are held twice, as the network reported them.
    set.ads->DeliverLoaded(settings.video_reward_id3);
    EXPECT_EQ(ads()->videoCache().size(), 2u);
    EXPECT_EQ(set.eventAnalytics->events.front(), "Mopub_InitializeSdk");
    // Three loads come from ReadyVideos and the fourth is the duplicate, which is logged like the
    // others.
    EXPECT_EQ(std::count(set.eventAnalytics->events.begin(), set.eventAnalytics->events.end(), "Mopub_OnRewardedVideoLoadedEvent"), 4);
    EXPECT_EQ(set.eventAnalytics->events.back(), "Mopub_OnRewardedVideoLoadedEvent");
}

}  // namespace
