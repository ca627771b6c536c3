#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/CatalogueLoader.h"
#include "engine/core/Log.h"

using core::CatalogueLoader;

// What the build packages must decipher to exactly the JSON sources, and load as the catalogue.
TEST(PackagedResources, DecipherToTheSourcesAndLoad) {
    const std::filesystem::path sources = ZC_TEST_JSON_DIR;
    if (!std::filesystem::exists(sources / "levels.json") ||
        !std::filesystem::exists(sources / "extra.json")) {
        GTEST_SKIP() << "no JSON sources in " << sources;
    }
    ResetCoreState();
    const std::filesystem::path packaged = ZC_TEST_RESOURCES_DIR;
    for (const char* name : {"levels", "extra", "daily"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto text =
            CatalogueLoader::DecipherText(Bytes(ReadFile(packaged / engine::Cat("data/", name, ".bytes"))), &error);
        ASSERT_TRUE(text) << error;
        EXPECT_TRUE(*text == ReadFile(sources / engine::Cat(name, ".json")));
    }

    // One full load through the resource search, as the game does it.
    engine::Resources::SetSearchPaths({packaged});
    std::string error;
    const auto catalogue = CatalogueLoader::Load(&error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_FALSE(catalogue->Levels().empty());
    EXPECT_FALSE(catalogue->ExtraWords().empty());
    EXPECT_EQ(catalogue->Chapters().size(), (catalogue->PartCount() + 4) / 5);
    const auto daily = CatalogueLoader::LoadDailyData(&error);
    ASSERT_TRUE(daily) << error;
    EXPECT_GT(daily->levels.size(), 365u);
    ResetCoreState();
}
