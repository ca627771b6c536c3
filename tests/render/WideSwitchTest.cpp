#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/WordRegion.h"
#include "board/LineWord.h"
#include "content/Scenes.h"
#include "core/GameServices.h"
#include "core/CatalogueLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/services/Resources.h"
#include "engine/testing/GameDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace wide_switch_test {
using namespace engine;

// The world rectangle an object's rect covers: {left, bottom, right, top}.
std::vector<float> Box(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    if (!rt) return {};
    Vec2 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

std::vector<bool> Found() {
    std::vector<bool> shown;
    GameObject* go = GameObject::Find("ZX_WordRegion");
    if (auto* board = go ? go->GetComponent<board::WordRegion>() : nullptr)
        for (const board::LineWord* line : board->Lines()) shown.push_back(line->isShown);
    return shown;
}

// A level played while the window turns wide and back: the same board keeps its found words, the
// board stands left of the wheel inside the wide view, and tall again everything is where it was.
TEST(WideSwitch, APlayedLevelKeepsItsWordsAndItsPlaceAcrossTheSwitch) {
    static core::GameServices services;
    std::vector<std::filesystem::path> paths = Resources::SearchPaths();
    paths.insert(paths.begin(), ZC_GOLDEN_RESOURCES_DIR);
    Resources::SetSearchPaths(paths);
    std::string error;
    if (!services.Catalogue().IsLoaded()) {
        auto catalogue = core::CatalogueLoader::Load(&error);
        ASSERT_TRUE(catalogue) << error;
        services.SetCatalogue(std::move(*catalogue));
    }
    content::RegisterScenes(services);
    services.Play().SetPlayed({5, 0, 15});  // ARE SAY WAS YES REAL EARLY LAWYER LAWYERS
    {
        GameDriver driver("game");
        ASSERT_TRUE(driver.ok());
        driver.StepSeconds(0.5);
        ASSERT_TRUE(driver.RunScript("swipe ARE\nwait 0.8\n", &error)) << error;
        const std::vector<float> boardTall = Box("ZX_WordRegion"), wheelTall = Box("ZX_Pan");
        ASSERT_EQ(boardTall.size(), 4u);
        ASSERT_EQ(wheelTall.size(), 4u);

        Screen::SetSize(1600, 900);
        driver.Step(2);
        const std::vector<float> board = Box("ZX_WordRegion"), wheel = Box("ZX_Pan");
        EXPECT_LT(board[2], wheel[0]) << "the board ends left of the wheel";
        for (const auto& box : {board, wheel}) {  // inside the view of 16 x 9 world units
            EXPECT_GE(box[0], -8.0f);
            EXPECT_LE(box[2], 8.0f);
            EXPECT_GE(box[1], -4.5f);
            EXPECT_LE(box[3], 4.5f);
        }
        // The wheel answers where it now stands; the word found before is still found.
        ASSERT_TRUE(driver.RunScript("swipe SAY\nwait 0.8\n", &error)) << error;
        EXPECT_EQ(Found(), (std::vector<bool>{true, true, false, false, false, false, false, false}));

        Screen::SetSize(720, 1280);
        driver.Step(2);
        EXPECT_EQ(Box("ZX_WordRegion"), boardTall);
        EXPECT_EQ(Box("ZX_Pan"), wheelTall);
        ASSERT_TRUE(driver.RunScript("swipe WAS\nwait 0.8\n", &error)) << error;
        EXPECT_EQ(Found(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    }
    Screen::SetSize(720, 1280);
    EventSystem::Get().Reset();
}

}  // namespace wide_switch_test
