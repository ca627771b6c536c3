#include "ShellFixture.h"
#include "content/DialogTemplates.h"
#include "content/HeaderTemplate.h"
#include "core/Const.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinFlight.h"
#include "ui/MoneyHelper.h"
#include "ui/RubyFly.h"

using namespace engine;

namespace {
class CoinTest : public ShellTest {
  protected:
    Ref<GameObject> header;
    Ref<GameObject> fly;
    void SetUp() override {
        ShellTest::SetUp();
        GameObject* canvas = CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        header = content::BuildHeader(canvas->transform(), -1, services);
        fly = CreateObject<RectTransform>("TextFly", canvas->transform());
        Frame();
    }
    ui::MoneyHelper* Counter() const {
        return FindIn(header->transform(), "CoinText")->gameObject()->GetComponent<ui::MoneyHelper>();
    }
    // A reward decided and paid as the game's launchers do it: the picture first, then the credit.
    bool Pay(int count, int coins) {
        ui::CoinFlight flight;
        flight.start = {0, -3, 0};
        flight.count = count;
        flight.coins = coins;
        flight.spriteTemplate = content::kRubyFlyTemplate;
        flight.parent = fly->transform();
        const bool launched = ui::FlyCoins(fly->transform(), flight);
        services.Play().CreditCoins(coins, {core::LedgerReason::Script});
        return launched;
    }
};
}  // namespace

TEST_F(CoinTest, TheCounterCountsToTheBalanceInsteadOfJumping) {
    ui::MoneyHelper* counter = Counter();
    EXPECT_EQ(counter->ShownValue(), 0);
    services.Play().CreditCoins(100, {core::LedgerReason::Script});
    Frames(6);
    EXPECT_GT(counter->ShownValue(), 0);
    EXPECT_LT(counter->ShownValue(), 100);
    Seconds(0.4);
    EXPECT_EQ(counter->ShownValue(), 100);
    EXPECT_EQ(counter->gameObject()->GetComponent<Text>()->text, "100");
    ASSERT_TRUE(services.Play().DebitCoins(40, {core::LedgerReason::Hint}));
    Seconds(0.4);
    EXPECT_EQ(counter->ShownValue(), 60);
}

// The coins are in the store the moment the reward is decided; the counter shows them as the
// sprites land. Two flights in the air at once each show what they were started with.
TEST_F(CoinTest, FlightsOnlyShowCoinsAlreadyPaid) {
    struct Case {
        int sprites, coins;
    };
    for (const Case c : {Case{2, 50}, Case{3, 15}, Case{3, 0}, Case{4, 7}}) {
        core::Prefs::DeleteAll();
        services.Play().SetCoins(0, {core::LedgerReason::Script});
        Seconds(0.4);
        ASSERT_TRUE(Pay(c.sprites, c.coins));
        EXPECT_EQ(services.Play().Coins(), c.coins) << "paid when decided, not on landing";
        EXPECT_EQ(engine::PlayerPrefs::GetInt(core::Const::CURRENCY, -1), c.coins) << "and stored at once";
        Frames(2);
        EXPECT_EQ(Counter()->ShownValue(), 0) << "the counter waits for the coins to land";
        Seconds(2.4);
        EXPECT_EQ(Counter()->ShownValue(), c.coins);
        EXPECT_TRUE(fly->transform()->children().empty()) << "landed coins are destroyed";
    }
    // Two at once: 50 in two sprites and 15 in three.
    core::Prefs::DeleteAll();
    services.Play().SetCoins(0, {core::LedgerReason::Script});
    Seconds(0.4);
    ASSERT_TRUE(Pay(2, 50));
    Frames(1);
    ASSERT_TRUE(Pay(3, 15));
    EXPECT_EQ(services.Play().Coins(), 65);
    Seconds(2.4);
    EXPECT_EQ(services.Play().Coins(), 65);
    EXPECT_EQ(Counter()->ShownValue(), 65);
}

TEST_F(CoinTest, CoinsWhoseSpritesGoBeforeLandingStayPaid) {
    ASSERT_TRUE(Pay(2, 50));
    Frames(3);
    Destroy(FindIn(header->transform(), "CoinText")->gameObject());
    Seconds(2);
    EXPECT_EQ(services.Play().Coins(), 50);
    // The screen goes before the coins land: they were paid all the same.
    ASSERT_TRUE(Pay(2, 50));
    Frames(2);
    SceneManager::LoadScene(1);
    Seconds(2);
    EXPECT_EQ(services.Play().Coins(), 100);
    // Without a counter to fly to, nothing is launched, and the reward is still paid.
    fly = CreateObject<RectTransform>("TextFly");
    EXPECT_FALSE(Pay(1, 25));
    EXPECT_EQ(services.Play().Coins(), 125);
}
