#include "ShellFixture.h"
#include "content/DialogTemplates.h"
#include "content/HeaderTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinFlight.h"
#include "ui/MoneyHelper.h"
#include "ui/RubyFly.h"

using namespace engine;
using economy::MoneyManager;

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
    bool Launch(int count, int type) {
        ui::CoinFlight flight;
        flight.start = {0, -3, 0};
        flight.count = count;
        flight.flyCoinType = type;
        flight.spriteTemplate = content::kRubyFlyTemplate;
        flight.parent = fly->transform();
        return ui::FlyCoins(fly->transform(), flight);
    }
};
}  // namespace

TEST_F(CoinTest, TheCounterCountsToTheBalanceInsteadOfJumping) {
    ui::MoneyHelper* counter = Counter();
    EXPECT_EQ(counter->ShownValue(), 0);
    MoneyManager::CreditBalance(100);
    Frames(6);
    EXPECT_GT(counter->ShownValue(), 0);
    EXPECT_LT(counter->ShownValue(), 100);
    Seconds(0.4);
    EXPECT_EQ(counter->ShownValue(), 100);
    EXPECT_EQ(counter->gameObject()->GetComponent<Text>()->text, "100");
    ASSERT_TRUE(MoneyManager::DebitBalance(40));
    Seconds(0.4);
    EXPECT_EQ(counter->ShownValue(), 60);
}

TEST_F(CoinTest, FlyingCoinsPayByTypeOnLanding) {
    struct Case {
        int type, coins, paid;
    };
    for (const Case c : {Case{0, 2, 50}, Case{1, 3, 15}, Case{3, 3, 0}}) {
        core::Prefs::DeleteAll();
        MoneyManager::SetBalance(0);  // raises no event: the counter is told
        Counter()->UpdateBalance();
        ASSERT_TRUE(Launch(c.coins, c.type));
        EXPECT_EQ(core::Global::FlyCoinType, c.type);
        EXPECT_EQ(MoneyManager::GetBalance(), 0) << "nothing is paid before a coin lands";
        Seconds(2);
        EXPECT_EQ(MoneyManager::GetBalance(), c.paid) << "type " << c.type;
        Seconds(0.4);
        EXPECT_EQ(Counter()->ShownValue(), c.paid);
        EXPECT_TRUE(fly->transform()->children().empty()) << "landed coins are destroyed";
    }
}

TEST_F(CoinTest, ACreditThatLandsWhileItsCounterIsGoneStillPays) {
    ASSERT_TRUE(Launch(2, 0));
    Frames(3);
    Destroy(FindIn(header->transform(), "CoinText")->gameObject());
    Seconds(2);
    EXPECT_EQ(MoneyManager::GetBalance(), 50);
    // Coins whose screen goes before they land pay nothing.
    ASSERT_TRUE(Launch(2, 0));
    Frames(2);
    SceneManager::LoadScene(1);
    Seconds(2);
    EXPECT_EQ(MoneyManager::GetBalance(), 50);
    // Without a counter to fly to, nothing is launched.
    fly = CreateObject<RectTransform>("TextFly");
    EXPECT_FALSE(Launch(1, 0));
}
