#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Catalogue.h"
#include "core/DailyPuzzle.h"
#include "core/DialogType.h"
#include "core/WordMeanings.h"
#include "core/PlayState.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace core {

// The services a scene reaches beyond its own objects. Each is an interface so that tests put fakes
// in; the implementations live in the folders above (dialogs in ui/, videos and analytics in
// platform/, bonus words in board/).
class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Whether the dialog opened.
    virtual bool ShowDialog(DialogType type, DialogShow mode) = 0;
    // A dialog or the social panel is up: the wheel and the back key leave the scene alone.
    virtual bool IsDialogShowing() const = 0;
    virtual bool IsSocialShowing() const { return false; }
    // The dialog in front has this type.
    virtual bool IsDialogShowing(DialogType) const { return false; }
    // The OK message; `onOk` runs on OK and must close the dialog itself. Whether it opened.
    virtual bool ShowOkDialog(const std::string& /*title*/, const std::string& /*content*/,
                              std::function<void()> /*onOk*/, DialogShow /*mode*/) {
        return false;
    }
    // A question answered by `yes` or `no` (the back key answers `no`); `onYes` runs after the
    // dialog began to close. Whether it opened.
    virtual bool ShowYesNoDialog(const std::string& /*title*/, const std::string& /*content*/,
                                 const std::string& /*yes*/, const std::string& /*no*/,
                                 std::function<void()> /*onYes*/, DialogShow /*mode*/) {
        return false;
    }
    // Closes the front dialog when it has this type; a dialog lower in the stack is not touched.
    virtual void CloseDialog(DialogType) {}
    virtual void CloseCurrentDialog() {}
    // The back key closed a dialog (or the meaning card above the dialogs) in this frame: nothing
    // else answers that key press.
    virtual bool TookBackKey() const { return false; }
    // A screen's own back action (a header's arrow) took this frame's back key: nothing else acts on it.
    virtual void ClaimBackKey() {}
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // An event without parameters (e.g. "Video_FreeHint").
    virtual void LogEvent(std::string_view name) = 0;
    // An event with its one parameter "level" (e.g. "AchievedLevel", "12").
    virtual void AddParamEvent(std::string_view key, std::string_view level) {
        LogEvent(std::string(key) + " level=" + std::string(level));
    }
};

class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;
    virtual void ShowVideoReward(VideoRewardAdPos pos, std::string_view id, int type, float delay) = 0;
    // The ad scheduler's notifications: a reward with its position (every listener gets every reward
    // and pays only its own position; -1 pays nobody), no video to show, a video starting or closed.
    // These defaults are lists nobody raises, for services without videos.
    virtual engine::Event<int>& OnVideoCallback() { return rewarded_; }
    virtual engine::Event<std::string>& OnVideoFailedCallback() { return failed_; }
    virtual engine::Event<std::string>& OnVideoClosedCallback() { return closed_; }

private:
    engine::Event<int> rewarded_;
    engine::Event<std::string> failed_, closed_;
};

class IBonusWordService {
public:
    virtual ~IBonusWordService() = default;
    // A swiped bonus word (upper case, as swiped).
    virtual void ProcessExtraWord(const std::string& word) = 0;
    // The bonus jar was claimed (from its dialog): the scene's handler updates its glow.
    virtual void OnClaimed() {}
    // The bonus words found in the played level, in the order they were found.
    virtual std::vector<std::string> FoundWords() const { return {}; }
};

class IWordMeaningService {
public:
    virtual ~IWordMeaningService() = default;
    // What a catalogue word means; nothing when it has none or the meanings could not be read.
    virtual std::optional<WordMeaning> Meaning(std::string_view word) const = 0;
    // Shows the word's meaning card (saying so when it has no meaning).
    virtual void ShowMeaning(const std::string& word) = 0;
    // The card is up; closing it (a no-op when it is not) is the back key's first job.
    virtual bool IsShowingMeaning() const { return false; }
    virtual void HideMeaning() {}
};

// The cash model as the platform layer needs it: the total for the cash-player rule, and the
// remote probability bands.
class ICashService {
public:
    virtual ~ICashService() = default;
    // Cash plus tokens, in dollars.
    virtual double GetTotalCash() const = 0;
    // Back to the built-in bands.
    virtual void InitCashProbability() = 0;
    // The parsed band list of the remote configuration; taken only as an array of exactly 11 bands.
    virtual void UpdateCashProbability(const nlohmann::json& list) = 0;
};

class IPlatformService {
public:
    enum class OfferWall { Tokens, Coins };

    virtual ~IPlatformService() = default;
    // Whether this player sees the cash features.
    virtual bool CheckIsShowCash() const = 0;
    // CashDoubleLevel of the downloaded platform configuration; nothing until one has been downloaded.
    virtual std::optional<int> CashDoubleLevel() const { return std::nullopt; }
    // RateLimitLevel of the downloaded configuration; nothing until one has been downloaded.
    virtual std::optional<int> RateLimitLevel() const { return std::nullopt; }
    // The phone's own toast (the game's toast where there is no phone helper), and the game's.
    // These defaults only log.
    virtual void ShowToast(const std::string& text);
    virtual void ShowInGameToast(const std::string& text);
    virtual void Copy(const std::string& content, const std::string& tip);
    virtual void Share(const std::string& content, const std::string& title);
    // The store's details page from the settings; empty without the platform layer.
    virtual std::string StoreDetailsUrl() const { return {}; }
    virtual void ShowOfferWall(OfferWall wall);
};

// The game's toast: short messages shown one at a time, in the order asked.
class IToastService {
public:
    virtual ~IToastService() = default;
    virtual void ShowMessage(const std::string& text, float seconds) = 0;
    // The message on screen, or empty.
    virtual std::string Current() const { return {}; }
    // There is a toast on screen to show the messages (not only a log).
    virtual bool IsAvailable() const { return true; }
};

// The short effects and the background music (both switches are stored settings).
enum class SoundEffect { Match = 0, Win = 1, Coin = 2 };
enum class MusicTrack { None = 0, Menu = 1, Main_0 = 2, Main_1 = 3, Main_2 = 4 };

class IAudioService {
public:
    virtual ~IAudioService() = default;
    // The audio managers are there (the switches show their state only then).
    virtual bool IsAvailable() const { return false; }
    virtual void PlayButton() {}
    virtual void Play(SoundEffect /*effect*/, float /*volume*/) {}
    virtual void PlayCoin() {}
    virtual bool IsSoundOn() const { return true; }
    virtual void SetSoundOn(bool /*on*/) {}
    virtual void PlayMusic(MusicTrack /*track*/) {}
    virtual MusicTrack CurrentMusic() const { return MusicTrack::None; }
    virtual bool IsMusicOn() const { return true; }
    // Off stops the track at once; on restarts the current one when `updateMusic`.
    virtual void SetMusicOn(bool /*on*/, bool /*updateMusic*/) {}
};

// Scene changes, behind the screen fader when `fade` is asked and there is one. An unknown scene is
// logged and nothing happens.
class ISceneService {
public:
    virtual ~ISceneService() = default;
    virtual void LoadScene(int sceneIndex, bool fade) = 0;
};

// The one services object: the app owns it and the scene wrappers hand it to the components they
// build. A service that is not installed is a stand-in that logs the call and does nothing else, so
// the game never pretends that a missing service ran.
class GameServices {
public:
    GameServices();
    // The stand-ins refer back to their owner.
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    IDialogService& Dialogs() const { return *dialogs_; }
    IAnalyticsService& Analytics() const { return *analytics_; }
    IRewardedVideoService& Videos() const { return *videos_; }
    IBonusWordService& BonusWords() const { return *bonusWords_; }
    ICashService& Cash() const { return *cash_; }
    IPlatformService& Platform() const { return *platform_; }
    IWordMeaningService& Meanings() const { return *meanings_; }
    IToastService& Toasts() const { return *toasts_; }
    IAudioService& Audio() const { return *audio_; }
    ISceneService& Scenes() const { return *scenes_; }
    // The state of play; every services object starts with a fresh one.
    PlayState& Play() const { return *play_; }
    // The level catalogue and bonus words, read-only; empty until the app installs the loaded one.
    // Its address stays for the services' lifetime, so builders may hand it to components.
    const core::Catalogue& Catalogue() const { return catalogue_; }
    // The daily puzzles and the player's record of them.
    DailyPuzzle& Daily() const { return *daily_; }
    // The long-lived root object of the run (dialogs, toast, fader, audio), made once by the
    // content layer's root builder; empty before that and after the world is cleared.
    engine::Ref<engine::GameObject> root;
    // What the error screen explains when it is loaded next.
    struct ErrorReport {
        std::string title = "Something went wrong";
        std::string detail;
    };
    ErrorReport errorReport;

    // Installing nullptr puts the logging stand-in back.
    void SetDialogs(std::shared_ptr<IDialogService> s);
    void SetAnalytics(std::shared_ptr<IAnalyticsService> s);
    void SetVideos(std::shared_ptr<IRewardedVideoService> s);
    void SetBonusWords(std::shared_ptr<IBonusWordService> s);
    void SetCash(std::shared_ptr<ICashService> s);
    void SetPlatform(std::shared_ptr<IPlatformService> s);
    void SetMeanings(std::shared_ptr<IWordMeaningService> s);
    void SetToasts(std::shared_ptr<IToastService> s);
    void SetAudio(std::shared_ptr<IAudioService> s);
    void SetScenes(std::shared_ptr<ISceneService> s);
    // nullptr puts a fresh play state in.
    void SetPlay(std::shared_ptr<PlayState> s);
    // Replaces the catalogue (once, at start-up; tests per case): what pointed into the old one
    // must be gone by then.
    void SetCatalogue(core::Catalogue c) { catalogue_ = std::move(c); }

    // Stand-ins only; for components built without a scene wrapper (tests, tools).
    static GameServices& Unwired();

private:
    std::shared_ptr<IDialogService> dialogs_;
    std::shared_ptr<IAnalyticsService> analytics_;
    std::shared_ptr<IRewardedVideoService> videos_;
    std::shared_ptr<IBonusWordService> bonusWords_;
    std::shared_ptr<ICashService> cash_;
    std::shared_ptr<IPlatformService> platform_;
    std::shared_ptr<IWordMeaningService> meanings_;
    std::shared_ptr<IToastService> toasts_;
    std::shared_ptr<IAudioService> audio_;
    std::shared_ptr<ISceneService> scenes_;
    std::shared_ptr<PlayState> play_;
    std::shared_ptr<DailyPuzzle> daily_;
    core::Catalogue catalogue_;
};

}  // namespace core
