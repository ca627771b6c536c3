#include "PlatformFixture.h"
#include "core/PrefKeys.h"
#include "engine/ui/Button.h"
#include "net/AppEventsManager.h"
#include "platform/OfferWallManagers.h"
#include "platform/PurchaserManager.h"
#include "platform/RewardButtons.h"

using platform::TokenOfferWallManager;
using platform::PurchaserManager;
using platform::CoinOfferWallManager;

namespace {

TEST_F(PlatformTest, PacksAreRegisteredAndLabelledAsTheCatalogueSays) {
    Boot();
    ASSERT_EQ(set.store->registered.size(), 5u);
    EXPECT_EQ(set.store->registered[2].id, "zentrixlink.003");
    EXPECT_EQ(set.store->registered[2].storeSpecificIds.at("GooglePlay"), "zentrixlink.003");
    const char* labels[] = {"$0.99", "$2.99", "$4.99", "$9.99", "$19.99"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(platform::PriceLabel(Manager<PurchaserManager>()->iapItems[i].price), labels[i]);
}

TEST_F(PlatformTest, WithoutAStoreEveryBuyExplainsAndNothingIsStarted) {
    Boot();
    set.store->OnInitializeFailed.Raise(sdk::InitializationFailureReason::PurchasingUnavailable);
    for (int i = 0; i < 5; ++i) Manager<PurchaserManager>()->BuyProduct(i);
    EXPECT_EQ(set.phone->Count("showToast Check your internet connection and try again"), 5);
    EXPECT_EQ(set.store->Count("InitiatePurchase"), 0);
}

TEST_F(PlatformTest, PackTwoPaysItsListenerOnceAndAFailedPurchaseChangesNothing) {
    Boot();
    set.store->DeliverInitialized();
    auto* shop = Manager<PurchaserManager>();
    services.Play().SetCoins(10, {core::LedgerReason::Script});
    shop->BuyProduct(2);
    EXPECT_EQ(set.store->lastRequested, "zentrixlink.003");
    EXPECT_EQ(set.store->Count("InitiatePurchase zentrixlink.003 aDemoDeveloperPayload"), 1);
    EXPECT_TRUE(shop->purchaseInProgress());

    set.store->DeliverFailure("zentrixlink.003", sdk::PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(shop->purchaseInProgress());
    EXPECT_EQ(services.Play().Coins(), 10);
    EXPECT_FALSE(core::Prefs::HasKey(core::PrefKeys::kBuyItem));

    // An open shop's listener pays; the manager itself does not pay twice.
    std::vector<int> heard;
    auto* owner = engine::World::Get().CreateObject("Shop");
    shop->onItemPurchased.Add(owner, [&](const platform::IAPItem* item, int index) {
        heard.push_back(index);
        PurchaserManager::PayItem(*item, services.Play(), services.Platform());
    });
    set.store->DeliverPurchase("zentrixlink.003");
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(services.Play().Coins(), 10 + 1320);
    EXPECT_EQ(core::Prefs::GetInt(core::PrefKeys::kBuyItem), 1);

    // Unknown ids are not the shop's.
    set.store->DeliverPurchase("zentrixlink.999");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(services.Play().Coins(), 1330);
}

TEST_F(PlatformTest, APurchaseCompletedWhileTheShopIsClosedIsStillPaid) {
    Boot();
    set.store->DeliverInitialized();
    services.Play().SetCoins(0, {core::LedgerReason::Script});
    set.store->DeliverPurchase("zentrixlink.001");
    EXPECT_EQ(services.Play().Coins(), 240);
    EXPECT_EQ(core::Prefs::GetInt(core::PrefKeys::kBuyItem), 1);
}

TEST_F(PlatformTest, TokenOfferWallCreditRaisesTheTokensAndSaysSo) {
    Boot();
    int told = 0;
    Manager<TokenOfferWallManager>()->UpdateCredited.Add([&] { ++told; });
    set.tokenOfferWall->DeliverCredit(150, 150);
    EXPECT_DOUBLE_EQ(core::Prefs::GetDouble(core::PrefKeys::kGameTokens), 150);
    EXPECT_EQ(set.phone->toasts.back(), "Congratulations! You earned 150 Tokens");
    EXPECT_EQ(told, 1);
    // A credit that is not a whole number is refused.
    set.tokenOfferWall->OnOfferwallAdCredited.Raise({{"credits", "12abc"}});
    set.tokenOfferWall->OnOfferwallAdCredited.Raise({{"totalCredits", "5"}});
    EXPECT_DOUBLE_EQ(core::Prefs::GetDouble(core::PrefKeys::kGameTokens), 150);
    EXPECT_EQ(told, 1);
    // Offer wall not available yet.
    Manager<TokenOfferWallManager>()->ShowContent();
    EXPECT_EQ(set.phone->toasts.back(), "Task list is loading, please wait a moment!");
    set.tokenOfferWall->available = true;
    Manager<TokenOfferWallManager>()->ShowContent();
    EXPECT_EQ(set.tokenOfferWall->Count("ShowOfferwall"), 1);
}

TEST_F(PlatformTest, CoinOfferWallBalanceIncreasesArePaidAsCoins) {
    Boot();
    services.Play().SetCoins(0, {core::LedgerReason::Script});
    const std::pair<int, int> series[] = {{0, 0}, {0, 0}, {30, 30}, {30, 30}, {45, 45}, {20, 45}, {25, 50}};
    for (auto [balance, coins] : series) {
        set.coinOfferWall->DeliverBalance(balance);
        EXPECT_EQ(services.Play().Coins(), coins) << "after a report of " << balance;
        EXPECT_EQ(core::Prefs::GetDouble(core::PrefKeys::kCoinOfferWallBalance), balance);
    }
}

TEST_F(PlatformTest, CoinOfferWallPollsEveryFiveSecondsWhileConnectedAndPacesFailedRequests) {
    Boot();
    EXPECT_EQ(set.coinOfferWall->Count("Connect"), 1);
    set.coinOfferWall->DeliverConnected();
    EXPECT_EQ(set.coinOfferWall->Count("CreatePlacement offerwall"), 1);
    EXPECT_EQ(set.coinOfferWall->Count("RequestContent offerwall"), 1);
    Frames(60 * 16);
    EXPECT_EQ(set.coinOfferWall->Count("GetCurrencyBalance"), 3);
    set.coinOfferWall->connected = false;
    Frames(60 * 10);
    EXPECT_EQ(set.coinOfferWall->Count("GetCurrencyBalance"), 3) << "polling stops once disconnected";

    // Offline: every failure waits longer before the next attempt (1 s, 2 s, 4 s, 8 s ...).
    set.coinOfferWall->connected = true;
    set.coinOfferWall->calls.clear();
    set.coinOfferWall->OnRequestFailure.Raise("offerwall", "offline");
    int seen = 0;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frame();
        int now = set.coinOfferWall->Count("RequestContent");
        if (now > seen) set.coinOfferWall->OnRequestFailure.Raise("offerwall", "offline");  // fails again
        seen = now;
    }
    EXPECT_EQ(seen, 4) << "retries after 1, 3, 7 and 15 s, not one per frame";
    EXPECT_EQ(Manager<CoinOfferWallManager>()->failuresInARow(), 5);

    // Not ready: the toast and a new request.
    set.coinOfferWall->calls.clear();
    Manager<CoinOfferWallManager>()->ShowContent();
    EXPECT_EQ(set.phone->toasts.back(), "Task list is loading, please wait a moment!");
    EXPECT_EQ(set.coinOfferWall->Count("RequestContent"), 1);
}

TEST_F(PlatformTest, FreeCoinButtonNeedsThePurchaseManagerThenPaysTwentyCoins) {
    Boot();
    auto* go = engine::World::Get().CreateObject("FreeCoins");
    auto* button = go->AddComponent<engine::Button>();
    auto* reward = go->AddComponent<platform::AdReward>();
    reward->reward = button;
    reward->services = &services;
    Frame();
    ReadyVideos();
    services.Play().SetCoins(0, {core::LedgerReason::Script});
    button->onClick.Raise();
    Frames(15);
    ASSERT_EQ(set.ads->Count("ShowRewardedVideo"), 1);
    set.ads->DeliverWatched();
    EXPECT_EQ(services.Play().Coins(), 20);
    EXPECT_NE(std::find(set.eventAnalytics->events.begin(), set.eventAnalytics->events.end(), "Video_FreeCoin"), set.eventAnalytics->events.end());
}

// A cash total and the band event it should map to, where null means that no event belongs to it.
struct BandCase {
    double total;
    const char* event;
};

TEST_F(PlatformTest, CashBandEventsGoOutOncePerInstallation) {
    Boot();
    const BandCase bands[] = {{-0.01, nullptr},       {0, "AnalyticsCash_0_5"},     {4.999, "AnalyticsCash_5_15"},
                              {4.99, "AnalyticsCash_0_5"}, {5, "AnalyticsCash_5_15"},  {75, "AnalyticsCash_75_85"},
                              {89.99, "AnalyticsCash_85_90"}, {94.99, "AnalyticsCash_90_95"},
                              {95, "AnalyticsCash_95_100"}, {250, "AnalyticsCash_95_100"}};
    for (const auto& b : bands) {
        const char* e = net::AppEventsManager::CashBandEvent(b.total);
        EXPECT_STREQ(e ? e : "", b.event ? b.event : "") << b.total;
    }
    net::AppEventsManager fb;
    fb.analytics = &services.Analytics();
    set.eventAnalytics->events.clear();
    fb.AnalyticsCash(0.45);
    fb.AnalyticsCash(3.10);
    fb.AnalyticsCash(5.30);
    EXPECT_EQ(set.eventAnalytics->events, (std::vector<std::string>{"AnalyticsCash_0_5", "AnalyticsCash_5_15"}));
    fb.AchievedLevel(21);
    EXPECT_EQ(set.eventAnalytics->Count("LogTimedEvent AchievedLevel level=21"), 1);
    EXPECT_EQ(set.eventAnalytics->Count("EndTimedEvent AchievedLevel"), 1);
}

}  // namespace
