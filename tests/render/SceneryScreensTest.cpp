#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/ChapterScene.h"
#include "content/HomeScene.h"
#include "content/SceneryArt.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/CatalogueLoader.h"
#include "core/Progression.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "engine/testing/GameDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"

namespace scenery_screens_test {
using namespace engine;

std::string SpriteOf(const GameObject* go) {
    const Image* image = go ? go->GetComponent<Image>() : nullptr;
    return image ? image->sprite.name() : "(no image)";
}

// Home and the chapter select stand in the scenery of the furthest chapter; every chapter card shows
// its own, also once the list has scrolled and its views have been reused for other chapters.
TEST(SceneryScreens, HomeAndTheChapterCardsShowTheJourney) {
    static core::GameServices services;
    std::vector<std::filesystem::path> paths = Resources::SearchPaths();
    paths.insert(paths.begin(), ZC_GOLDEN_RESOURCES_DIR);
    Resources::SetSearchPaths(paths);
    std::string error;
    if (services.Catalogue().Chapters().empty()) {
        auto catalogue = core::CatalogueLoader::Load(&error);
        ASSERT_TRUE(catalogue) << error;
        services.SetCatalogue(std::move(*catalogue));
    }
    const core::Catalogue& catalogue = services.Catalogue();
    const int far = 9;
    ASSERT_GT(static_cast<int>(catalogue.Chapters().size()), far);
    const std::string farArt(content::ChapterScenery(catalogue, far).sprite);
    ASSERT_NE(farArt, std::string(content::ChapterScenery(catalogue, 0).sprite));
    content::RegisterScenes(services);

    GameDriver driver("home");
    ASSERT_TRUE(driver.ok());
    driver.Step(2);
    EXPECT_EQ(SpriteOf(driver.Find("HomeCanvas/Background")), std::string(content::ChapterScenery(catalogue, 0).sprite));
    core::Progression::SetFurthest({far, 1, 0});
    SceneManager::LoadScene(content::kHomeSceneIndex);
    driver.Step(3);
    EXPECT_EQ(SpriteOf(driver.Find("HomeCanvas/Background")), farArt);

    SceneManager::LoadScene(content::kChapterSceneIndex);
    driver.Step(3);
    EXPECT_EQ(SpriteOf(driver.Find("ChapterCanvas/Background")), farArt);
    GameObject* listObject = driver.Find("ChapterList");
    auto* list = listObject ? listObject->GetComponent<RecyclingList>() : nullptr;
    ASSERT_TRUE(list);
    auto cardsShowTheirOwn = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_LT(list->firstBound(), list->lastBound());
        for (int i = list->firstBound(); i < list->lastBound(); ++i) {
            GameObject* view = list->ViewAt(i);
            ASSERT_TRUE(view) << i;
            Transform* art = view->transform()->Find("Panel/Scenery/Art");
            // A strip cut from the chapter's own art.
            EXPECT_NE(SpriteOf(art ? art->gameObject() : nullptr).find(content::ChapterScenery(catalogue, i).sprite),
                      std::string::npos)
                << "chapter " << i;
        }
    };
    cardsShowTheirOwn("the furthest chapter at the foot of the view");
    EXPECT_GT(list->firstBound(), 0);
    list->ScrollToIndex(0, 0);
    driver.Step(2);
    EXPECT_EQ(list->firstBound(), 0);
    cardsShowTheirOwn("scrolled to the first chapter");
}

}  // namespace scenery_screens_test
