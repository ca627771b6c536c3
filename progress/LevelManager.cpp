#include "progress/LevelManager.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/Progression.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "progress/LevelItem.h"

namespace progress {
using namespace engine;

void LevelManager::Start() {
    BaseManager::Start();
    const core::LevelPosition chosen = play ? play->Played() : core::LevelPosition{};
    const int n = core::Utils::GetNumLevels(catalogue ? *catalogue : core::GameServices::Unwired().Catalogue(),
                                            chosen.world, chosen.subWorld);
    RectTransform* content = scrollContent.Get();
    if (!content) {
        Log::Error("LevelManager: no content for the level buttons");
        return;
    }
    for (int i = 0; i < n; ++i) {
        GameObject* go = Templates::Instantiate(levelButton, content);
        if (!go) break;
        go->SetName("Level" + std::to_string(i + 1));  // scripts and logs can name each button
        Vec3 p = go->transform()->localPosition();
        go->transform()->SetLocalPosition({p.x, p.y, 0});
        go->transform()->SetLocalScale(1);
    }
    StartCoroutine(UpdateGrid());
}

Routine LevelManager::UpdateGrid() {
    co_await WaitForEndOfFrame();  // the buttons are laid out by now
    const core::LevelPosition furthest = core::Progression::Furthest();
    const core::LevelPosition chosen = play ? play->Played() : core::LevelPosition{};
    if (chosen.world != furthest.world || chosen.subWorld != furthest.subWorld)
        co_return;
    RectTransform* content = scrollContent.Get();
    ScrollRect* scroll = scrollRect.Get();
    // The level is used as a child index, so one equal to the child count is already past the end;
    // this also covers a list cut short by a failed instantiation.
    if (!content || !scroll || furthest.level >= content->childCount()) co_return;
    const float y = content->GetChild(furthest.level)->localPosition().y;
    const float h = static_cast<RectTransform*>(scroll->transform())->rect().height;
    const float H = content->rect().height;
    // Never past the end of the list: the last row stays at the bottom of the view.
    const float top = std::clamp(-0.5f * h - y, 0.0f, std::max(0.0f, H - h));
    Vec2 at = content->anchoredPosition();
    content->SetAnchoredPosition({at.x, top});
}

int LevelManager::GetCurrentLevel() { return PlayerPrefs::GetInt("current_level", 1); }
void LevelManager::SetCurrentLevel(int level) { PlayerPrefs::SetInt("current_level", level); }
int LevelManager::GetUnlockLevel() { return PlayerPrefs::GetInt("zentrix_unlocked_level", 1); }
void LevelManager::SetUnlockLevel(int level) { PlayerPrefs::SetInt("zentrix_unlocked_level", level); }
int LevelManager::GetMovedLevel() { return PlayerPrefs::GetInt("zentrix_moved_level", 1); }
void LevelManager::SetMovedLevel(int level) { PlayerPrefs::SetInt("zentrix_moved_level", level); }
int LevelManager::GetNumStar(int level, int defaultStar) {
    return PlayerPrefs::GetInt("zentrix_num_star_level_" + std::to_string(level), defaultStar);
}
void LevelManager::SetNumStar(int level, int value) {
    // A level with nothing stored counts as 0 here, so the first result is kept; writing 2 over a
    // stored 3 leaves 3.
    PlayerPrefs::SetInt("zentrix_num_star_level_" + std::to_string(level), std::max(GetNumStar(level, 0), value));
}

}  // namespace progress
