#include "progress/LevelItem.h"

#include <random>

#include "core/GameServices.h"
#include "core/Prefs.h"
#include "core/Progression.h"
#include "core/SelectRules.h"
#include "core/Utils.h"
#include "core/WheelMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "net/ConfigManager.h"
#include "presentation/SoundManager.h"
#include "ui/Utils.h"

namespace progress {
using namespace engine;

void LevelItem::Start() {
    const core::LevelPosition chosen = services ? services->Play().Played() : core::LevelPosition{};
    world = chosen.world;
    subWorld = chosen.subWorld;
    level = transform()->GetSiblingIndex();
    Button* button = gameObject()->GetComponent<Button>();
    if (button) button->onClick.Add(this, [this] { OnButtonClick(); });

    gameLevel = core::Utils::Load((services ? *services : core::GameServices::Unwired()).Catalogue(), world, subWorld, level);
    if (Text* t = levelText.Get()) t->text = std::to_string(gameLevel.level);
    Load();

    using M = core::SelectRules::LevelMark;
    const M mark = core::SelectRules::Level({world, subWorld, level}, core::Progression::Furthest());
    Image* bg = background.Get();
    switch (mark) {
        case M::Solved:
            if (bg) bg->sprite = solvedSprite;
            break;
        case M::Current:
            if (bg) bg->sprite = currentSprite;
            break;
        case M::Locked:
            if (bg) bg->sprite = lockedSprite;
            if (button) button->interactable = false;
            break;
    }
}

void LevelItem::Load() {
    const std::string word(text::Trim(gameLevel.word));
    std::u32string letters;
    for (size_t at = 0; at < word.size();) {
        uint32_t cp = 0;
        if (utf8::Next(word, at, &cp)) letters += static_cast<char32_t>(cp);
    }
    const int n = static_cast<int>(letters.size());
    if (n == 0) return;
    Transform* centre = centerPoint.Get();
    if (!centre) {
        Log::Error("LevelItem: no centre point for the letters");
        return;
    }
    letterLocalPositions.clear();
    for (Vec2 p : core::WheelMath::SlotPositions(n, RADIUS)) letterLocalPositions.push_back(Vec3(p));

    // The tilt of each letter is random but fixed per level, so the screen looks the same on every visit.
    std::mt19937 rng(static_cast<uint32_t>((world * 5 + subWorld) * 1000 + level));
    const float fontSize = float(net::ConfigManager::Config(config).fontSizeInDiskSelectLevel) * fontScale;
    letterTexts.clear();
    for (int i = 0; i < n; ++i) {
        GameObject* go = Templates::Instantiate(letterTemplate, centre);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        if (!t) {
            Log::Error("LevelItem: the letter template has no text");
            if (go) Destroy(go);
            continue;
        }
        go->transform()->SetLocalScale(1);
        go->transform()->SetLocalRotation(float(core::WheelMath::UniformInt(rng, -15, 14)));
        t->text = utf8::Encode(static_cast<uint32_t>(text::UpperLatin1(letters[static_cast<size_t>(i)])));
        t->fontSize = fontSize;
        letterTexts.push_back(t);
    }

    std::vector<int> order = core::Prefs::GetPanWordIndexes(world, subWorld, level);
    if (!core::WheelMath::IsOrderOf(order, n)) {
        order = core::WheelMath::SeededOrder(n, level);
        core::Prefs::SetPanWordIndexes(world, subWorld, level, order);
    }
    for (int j = 0; j < n; ++j) {
        const int i = order[static_cast<size_t>(j)];
        if (i < static_cast<int>(letterTexts.size()))
            if (Text* t = letterTexts[static_cast<size_t>(i)].Get())
                t->transform()->SetLocalPosition(letterLocalPositions[static_cast<size_t>(j)]);
    }
}

void LevelItem::OnButtonClick() {
    if (services) services->Play().SetPlayed({world, subWorld, level});
    else Log::Error("LevelItem: no play state; the chosen level is not kept");
    core::GameServices& s = services ? *services : core::GameServices::Unwired();
    ::ui::Utils::LoadScene(s, kGameScene, true);
    s.Audio().PlayButton();
    s.Audio().PlayMusic(presentation::MusicManager::RandomMainType());
}

}  // namespace progress
