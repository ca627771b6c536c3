#pragma once
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace core {
class Catalogue;
class PlayState;
}

namespace progress {

// A level button of the level select: its number, a small wheel of its letters in the order the
// game's wheel shows them, and its mark against the furthest position (solved, current, locked;
// locked ones do not react).
class LevelItem : public engine::Component {
  public:
    core::PlayState* play = nullptr;  // the level in play; set by the scene builder
    const core::Catalogue* catalogue = nullptr;  // the levels shown; set by the builder
    static constexpr float RADIUS = 40;
    static constexpr int kGameScene = 4;

    engine::Ref<engine::Text> levelText;
    int world = 0, subWorld = 0, level = 0;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::Image> background;
    engine::Sprite solvedSprite, currentSprite, lockedSprite;
    std::vector<engine::Vec3> letterLocalPositions;
    std::vector<engine::Ref<engine::Text>> letterTexts;
    core::GameLevel gameLevel;
    std::string letterTemplate;  // a text template for the mini wheel's letters
    // The stored font size is in the select screen's own units; this turns it into design pixels.
    float fontScale = 3;

    void Start() override;
    void Load();
    void OnButtonClick();
};

class LevelButton : public engine::Component {
  public:
    engine::Ref<engine::Text> levelText;
    int world = 0, subWorld = 0, level = 0;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::Image> background;
    engine::Sprite solvedSprite, currentSprite, lockedSprite;
    std::string letterTemplate;
    core::PlayState* play = nullptr;  // handed to the item
    const core::Catalogue* catalogue = nullptr;  // handed to the item

    LevelItem* OnInit();
};

}  // namespace progress
