#pragma once
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace core {
class Catalogue;
class PlayState;
}

namespace progress {

// One sub-chapter entry of a chapter card: its progress (levels won of all) and its play button,
// greyed and disabled while locked. A click chooses the sub-chapter and opens the level select.
class ChapterItem : public engine::Component {
  public:
    core::PlayState* playState = nullptr;  // the chosen sub-chapter goes here; set by the builder
    const core::Catalogue* catalogue = nullptr;  // the levels shown; set by the builder
    static constexpr int kLevelScene = 3;

    engine::Ref<engine::Text> itemName, itemNumber, itemNumberBack;  // carried, not used
    engine::Ref<engine::Image> play;
    engine::Ref<engine::Button> button;
    engine::Sprite playInactive;
    engine::Sprite playActive;  // what `play` shows again when a reused entry is unlocked
    engine::Ref<engine::Text> processText;
    engine::Ref<engine::Text> subWorldName;
    int world = 0, subWorld = 0;

    void updateData(int world, int subWorld);
    void OnButtonClick();

  private:
    bool locked_ = false;
    bool connected_ = false;
};

// The template's wrapper of a sub-chapter entry: hands its settings to the ChapterItem it adds.
class ChapterItemWrapper : public engine::Component {
  public:
    core::PlayState* playState = nullptr;  // handed to the item
    const core::Catalogue* catalogue = nullptr;  // handed to the item
    engine::Ref<engine::Text> itemName, itemNumber, itemNumberBack;
    engine::Ref<engine::Image> play;
    engine::Ref<engine::Button> button;
    engine::Sprite playInactive;
    engine::Ref<engine::Text> processText;
    engine::Ref<engine::Text> subWorldName;
    int world = 0, subWorld = 0;

    ChapterItem* OnInit();
};

// A chapter card: its name and its five sub-chapter entries.
class ChapterCard : public engine::Component {
  public:
    engine::Ref<engine::Text> name;
    std::vector<engine::Ref<engine::GameObject>> items;
};

// The chapter list's item behaviour: shows chapter `itemIndex` on the card it sits on.
class UILoopItem : public engine::Component {
  public:
    int itemIndex = 0;
    engine::Ref<engine::GameObject> itemObject;
    const core::Chapter* data = nullptr;
    engine::Ref<ChapterCard> item;

    void UpdateItem(int index, engine::GameObject* view);
    void Data(const core::Chapter* chapter);
    const core::Chapter* GetData() const { return data; }
    void UpdateState() {}
    void SetSelected(bool) {}
};

}  // namespace progress
