#include "board/GameManager.h"

#include "core/Global.h"
#include "core/LevelComplete.h"
#include "economy/LevelCashRule.h"
#include "core/PrefKeys.h"
#include "engine/services/PlayerPrefs.h"
#include "board/PanObject.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "board/WordRegion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "presentation/SoundManager.h"
#include "presentation/Timer.h"

namespace board {
using namespace engine;
using presentation::MusicManager;
using presentation::SoundManager;

void GameManager::Awake() {}

void GameManager::OnDestroy() {}

MusicManager::Type GameManager::SceneMusic() const {
    const auto t = Services().Audio().CurrentMusic();
    if (t == MusicManager::Type::Main_0 || t == MusicManager::Type::Main_1 || t == MusicManager::Type::Main_2) return t;
    return MusicManager::RandomMainType();
}

void GameManager::Start() {
    BaseManager::Start();

    core::PlayState& play = Services().Play();
    const core::LevelPosition played = play.BoardPosition();
    world = played.world;
    subWorld = played.subWorld;
    level = played.level;

    if (play.dailyDate) {
        gameLevel = Services().Daily().LevelFor(*play.dailyDate).value_or(core::GameLevel{});
    } else {
        gameLevel = core::Utils::Load(Services().Catalogue(), world, subWorld, level);
    }
    if (gameLevel.level == 0) {
        if (play.dailyDate) {
            const std::string why = "The daily puzzle could not be read.";
            Log::Error("GameManager: " + why);
            onLevelMissing.Raise(why);
            return;
        }
        const std::string why = Cat("There is no level ", world, " ", subWorld, " ", level, " in the catalogue.");
        Log::Error("GameManager: " + why);
        onLevelMissing.Raise(why);
        return;
    }
    if (PanObject* p = pan.Get()) p->Load(gameLevel, played);
    if (WordRegion* b = board.Get()) {
        b->onComplete.Add(this, [this] { OnComplete(); });
        b->Load(gameLevel);
    }
    if (world == 0 && subWorld == 0 && level == 0) {
        presentation::Timer::Schedule(this, 0.5f, [this] {
            Services().Dialogs().ShowDialog(core::DialogType::HowtoPlay, core::DialogShow::REPLACE_CURRENT);
        });
    }
    if (Text* label = levelNameText.Get()) {
        if (play.dailyDate)
            label->text = Cat(core::MonthName(play.dailyDate->month).substr(0, 3), " ", play.dailyDate->day);
        else
            label->text = Cat("Lv ", gameLevel.level);
    }
}

void GameManager::Update() {
    core::IDialogService& dialogs = Services().Dialogs();
    // A dialog may use the key press to close itself and no longer be showing; TookBackKey keeps
    // that same press from opening the pause dialog as well.
    if (Input::GetKeyDown(KeyCode::Escape) && !dialogs.IsDialogShowing() && !dialogs.TookBackKey())
        dialogs.ShowDialog(core::DialogType::Pause, core::DialogShow::REPLACE_CURRENT);
}

void GameManager::OnComplete() {
    // A second completion event would otherwise schedule a second FollowUp, with another dialog
    // and another win sound.
    if (isGameComplete) return;
    isGameComplete = true;
    presentation::Timer::Schedule(this, 1.0f, [this] { FollowUp(); });
}

void GameManager::FollowUp() {
    core::IDialogService& dialogs = Services().Dialogs();
    if (Services().Play().dailyDate) {
        onDailySolved.Raise();
        Services().Audio().Play(core::SoundEffect::Win, 1.0f);
        onFollowUp.Raise();
        return;
    }
    switch (economy::TakeLevelFollowUp(Services().Play(), Services().Platform().CheckIsShowCash())) {
        case core::CompletionFollowUp::CashReward:
            dialogs.ShowDialog(core::DialogType::CashReward, core::DialogShow::REPLACE_CURRENT);
            break;
        case core::CompletionFollowUp::CashTip: {
            core::GameServices* services = &Services();
            const bool shown = dialogs.ShowOkDialog(
                kCashTipTitle, kCashTipText,
                [services] {
                    services->Dialogs().CloseDialog(core::DialogType::Ok);
                    services->Dialogs().ShowDialog(core::DialogType::Win, core::DialogShow::REPLACE_CURRENT);
                },
                core::DialogShow::REPLACE_CURRENT);
            // Without an OK dialog the tip is lost (logged) but the level still completes.
            if (!shown) {
                Log::Warning("GameManager: the cash tip could not be shown");
                dialogs.ShowDialog(core::DialogType::Win, core::DialogShow::REPLACE_CURRENT);
            }
            break;
        }
        case core::CompletionFollowUp::Win: dialogs.ShowDialog(core::DialogType::Win, core::DialogShow::REPLACE_CURRENT); break;
    }
    Services().Audio().Play(core::SoundEffect::Win, 1.0f);
    onFollowUp.Raise();
}

}  // namespace board
