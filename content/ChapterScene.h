#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/SoundManager.h"

namespace core {
class Catalogue;
class GameServices;
}
namespace engine {
class RecyclingList;
class RectTransform;
}  // namespace engine

namespace content {

constexpr int kChapterSceneIndex = 2;
constexpr int kLevelSceneIndex = 3;

// The chapter select's wiring: lists the chapters up to the furthest one in a recycling list of
// chapter cards, each with its five sub-chapters.
class ChapterScene : public engine::Component {
  public:
    std::string gameMaster;
    std::string sceneName = "ChapterScene";
    presentation::MusicManager::Type music = presentation::MusicManager::Type::Menu;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::RecyclingList> chapterList;
    std::vector<int> shown;  // chapter indexes, in list order
    core::GameServices* services = nullptr;
    const core::Catalogue* catalogue = nullptr;  // the chapters listed; set by the builder

    void OnInit();
    void Start() override;
};

void BuildChapterScene(core::GameServices& services);
void BuildLevelScene(core::GameServices& services);

// The chapter card (item template of the chapter list) and the level button.
inline constexpr const char* kChapterCardTemplate = "ChapterCard";
inline constexpr const char* kLevelButtonTemplate = "LevelButton";
inline constexpr const char* kMiniLetterTemplate = "MiniLetter";
// Card geometry, shared by the list that places the cards.
inline constexpr float kChapterCardHeight = 764;
inline constexpr float kChapterCardSpacing = 28;

}  // namespace content
