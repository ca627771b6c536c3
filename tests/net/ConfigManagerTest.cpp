#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/PlayerPrefs.h"
#include "net/ConfigManager.h"

using net::ConfigManager;
using net::GameConfig;

namespace {

class ConfigManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::World::Get().Clear();
        engine::PlayerPrefs::DeleteAll();
    }
    static ConfigManager* Create() {
        return engine::World::Get().CreateObject("GameMaster")->AddComponent<ConfigManager>();
    }
};

TEST_F(ConfigManagerTest, WithoutStoredConfigEveryReaderSeesTheDefaults) {
    EXPECT_EQ(ConfigManager::Config(nullptr), GameConfig{});  // a reader without a record, too
    ConfigManager* manager = Create();
    const GameConfig& config = ConfigManager::Config(&manager->config);
    EXPECT_FALSE(config.isWordRightToLeft);
    EXPECT_EQ(config.fontSizeInDiskSelectLevel, 8);
    EXPECT_EQ(config.fontSizeInDiskMainScene, 14);
    EXPECT_FALSE(config.enableFacebookFeatures);
    EXPECT_FALSE(config.admob);
    EXPECT_EQ(ConfigManager::KeyPref(), "game_config");
}

TEST_F(ConfigManagerTest, StoredMembersReplaceTheirDefaultsOnly) {
    engine::PlayerPrefs::SetString(core::PrefKeys::kGameConfig,
                                   R"({"isWordRightToLeft": true, "unknown": [1]})");
    ConfigManager* manager = Create();
    GameConfig expected;
    expected.isWordRightToLeft = true;
    EXPECT_EQ(manager->config, expected);

    manager->ApplyConfig(
        R"({"fontSizeInDiskMainScene": 20, "admob": {"androidBanner": "b"}})");
    expected = GameConfig{};  // absent members go back to their defaults, not to the previous values
    expected.fontSizeInDiskMainScene = 20;
    expected.admob = net::AdUnitIds{};
    expected.admob->androidBanner = "b";
    EXPECT_EQ(manager->config, expected);
    EXPECT_EQ(engine::PlayerPrefs::GetString("game_config"),
              R"({"fontSizeInDiskMainScene": 20, "admob": {"androidBanner": "b"}})");
}

TEST_F(ConfigManagerTest, UnreadableStoredTextKeepsTheCurrentRecord) {
    ConfigManager* manager = Create();
    manager->ApplyConfig(R"({"fontSizeInDiskSelectLevel": 11})");
    const GameConfig before = manager->config;
    for (const char* text :
         {"not json", R"({"fontSizeInDiskSelectLevel": "big"})", "[1, 2]", "{\"adPeriod\": 1e99}", ""}) {
        SCOPED_TRACE(text);
        const int warnings = engine::Log::Count(engine::LogLevel::Warning);
        manager->ApplyConfig(text);
        EXPECT_EQ(manager->config, before);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 1);
    }
    manager->ApplyConfig("null");
    EXPECT_EQ(manager->config, GameConfig{});
}

}  // namespace
