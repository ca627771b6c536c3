#pragma once
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "net/GameConfig.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace core {
class GameServices;
class PlayState;
}

namespace progress {

// A level button of the level select: its number, a small wheel of its letters in the order the
// game's wheel shows them, and its mark against the furthest position (solved, current, locked;
// locked ones do not react).
class LevelItem : public engine::Component {
  public:
    // The local game configuration; set by the builder, the built-in defaults without one.
    const net::GameConfig* config = nullptr;
    core::GameServices* services = nullptr;  // the chosen level goes to its play state; set by the builder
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

}  // namespace progress
