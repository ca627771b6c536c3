#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "presentation/BaseManager.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace core {
class Catalogue;
class PlayState;
}

namespace progress {

// The level select's manager: one button per level of the chosen sub-chapter, scrolled so that the
// furthest level stands in the middle when it is in this sub-chapter.
class LevelManager : public presentation::BaseManager {
  public:
    core::PlayState* play = nullptr;  // the level in play; set by the scene builder
    const core::Catalogue* catalogue = nullptr;  // the levels shown; set by the builder
    engine::Ref<engine::RectTransform> mainUI;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::string levelButton;  // the level-button template

    void Start() override;

    // Stored values kept for other screens; the progression rule uses none of them.
    static int GetCurrentLevel();
    static void SetCurrentLevel(int level);
    static int GetUnlockLevel();
    static void SetUnlockLevel(int level);
    static int GetMovedLevel();
    static void SetMovedLevel(int level);
    static int GetNumStar(int level, int defaultStar);
    // Keeps the larger of the stored and the new value: a level's stars never go down.
    static void SetNumStar(int level, int value);

  private:
    engine::Routine UpdateGrid();
};

}  // namespace progress
