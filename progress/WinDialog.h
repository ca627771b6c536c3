#pragma once
#include <string>

#include "core/GameServices.h"
#include "core/Ledger.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/BaseDialog.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace progress {

class ResultPanel;

// The level-complete dialog: pays the first win of a level as flying coins, offers to triple them
// with a rewarded video, and leads on to the next level or back to the select screens.
class WinDialog : public ::ui::BaseDialog {
  public:
    static constexpr int kGameScene = 4;
    static constexpr int kChapterScene = 2;
    static constexpr int kLevelScene = 3;
    static constexpr float kSpinSpeed = -40;
    static constexpr const char* kFinishedMessage = "You have finished every level!";

    engine::Ref<engine::Button> back;     // to the level-select screen, without coins
    engine::Ref<engine::Button> next;     // on to the next level
    engine::Ref<engine::GameObject> light1, light2;
    engine::Ref<engine::Animator> titleAnim;
    engine::Ref<engine::Text> addCoin;    // "+5"; also where the coins take off
    engine::Ref<engine::Button> videoBtn;
    engine::Ref<engine::Text> tipLab;
    engine::Ref<engine::GameObject> sign, coinPanel;  // shown while the reward is due
    engine::Ref<engine::GameObject> hatPanel;  // the "+5" well
    engine::Ref<engine::RectTransform> card;    // shortened when nothing is paid
    engine::Ref<engine::GameObject> button;  // the button row, revealed after a delay
    int sceneIndex_ = kLevelScene;
    engine::Ref<engine::Button> backBtn;  // to the chapter-select screen, with coins when due
    engine::Ref<engine::Text> detail;     // the line under the title; tells the end of the catalogue
    std::string coinTemplate;             // the flying coin
    engine::Ref<engine::Transform> flyParent;  // empty: the dialog itself (drawn above it)

    int _rewardCoin = 0;
    engine::Ref<ResultPanel> panel;
    bool _isNextClick = false;

    void Start() override;
    void OnDestroy() override;

    void NextClick();
    void VideoClick();
    // The rewarded video's completion; only DoubleCoins pays here.
    void OnVideoCallback(core::VideoRewardAdPos pos);
    void OnVideoFailedCallback(const std::string& message);
    void OnVideoClosedCallback(const std::string& message);
    void BackBtnClick();
    void BackClick();

    static constexpr int kCoinsPerSprite = 5;
    // The picture of `coins` already credited: a sprite per kCoinsPerSprite, from addCoin to the
    // counter tagged "Candy".
    void PlayCoinAnim(int coins);
    // Pays this level's first-win reward once (`coins`, with its taken flag in the same flush);
    // false when it was taken already. `reason` tells the ledger a plain win from a tripled one.
    bool PayFirstWin(int coins, core::LedgerReason reason = core::LedgerReason::LevelReward);
    bool rewardTaken() const { return rewardTaken_; }

  protected:
    ::ui::BasePanel* MakePanel() override;
    void Connect(::ui::BasePanel* panel) override;

  private:
    core::GameServices& Services() const;
    void Leave(int sceneIndex, bool newTrack);
    // A tripling video ended without paying: its button works again unless the reward is taken.
    void OnVideoEnded();
    core::LevelPosition finished_;  // the level this card is for
    bool rewardTaken_ = false;
    bool videoPending_ = false;  // a tripling video is on screen
    bool leaving_ = false;
};

}  // namespace progress
