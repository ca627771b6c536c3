#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BoardLayout.h"
#include "content/BoardTemplates.h"
#include "core/Catalogue.h"
#include "core/LevelData.h"
#include "core/Prefs.h"
#include "board/WordRegion.h"
#include "board/LineWord.h"
#include "economy/MoneyManager.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/FakeServices.h"

// A canvas with the fly layer and a 660 x 520 board, the furthest unlocked level in play, an empty
// wallet and no services behind the seams.
class BoardTest : public EngineTest {
  protected:
    engine::Transform* canvas = nullptr;
    engine::Transform* flyLayer = nullptr;
    board::WordRegion* board = nullptr;

    testing_support::FakeServices fakes;

    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        fakes.services.Play().SetPlayed({0, 1, 2});
        SetUnlocked(0, 1, 2);
        content::RegisterBoardTemplates();

        engine::GameObject* c = engine::CreateObject<engine::RectTransform>("Canvas");
        c->AddComponent<engine::Canvas>();
        static_cast<engine::RectTransform*>(c->transform())->SetSizeDelta({720, 1280});
        canvas = c->transform();
        engine::GameObject* boardObject = content::BuildBoard(canvas, {core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight});
        flyLayer = content::BuildFlyLayer(canvas)->transform();
        board = boardObject->AddComponent<board::WordRegion>();
        board->flyLayer = flyLayer;
        board->services = &fakes.services;
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    static void SetUnlocked(int w, int s, int l) {
        core::Prefs::SetUnlockedChapter(w);
        core::Prefs::SetUnlockedSubChapter(s);
        core::Prefs::SetUnlockedLevel(l);
    }
    static core::GameLevel Level(const std::string& answers) {
        core::GameLevel level;
        level.level = 7;
        level.answers = answers;
        return level;
    }
    void Load(const std::string& answers) { board->Load(Level(answers)); }
    // Each line's shown mask, joined by "|" (the stored form).
    std::string Masks() const {
        std::string out;
        for (const board::LineWord* line : board->Lines()) {
            if (!out.empty()) out += '|';
            out += line->ShownMask();
        }
        return out;
    }
    static std::string Stored() {
        if (!engine::PlayerPrefs::HasKey(core::PrefKeys::kLevelProgress)) return "<none>";
        return engine::PlayerPrefs::GetString(core::PrefKeys::kLevelProgress);
    }
};
