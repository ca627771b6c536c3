#include "core/GameServices.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace core {
namespace {

using engine::Cat;
using engine::Log;

// Reports that nothing opened, so a caller that tests the result can take its other path. The OK
// and yes/no dialogs keep the interface's defaults, which answer false without logging.
class NoDialogs final : public IDialogService {
public:
    bool ShowDialog(DialogType type, DialogShow) override {
        Log::Info(Cat("Dialog ", DialogTypeName(type), ": the dialog manager is not available"));
        return false;
    }
    // Hides the overload taking a DialogType when called on this class; through IDialogService
    // both stay reachable.
    bool IsDialogShowing() const override { return false; }
};

// Events with a level arrive here too, since the default AddParamEvent joins them into one name,
// such as "AchievedLevel level=12".
class NoAnalytics final : public IAnalyticsService {
public:
    void LogEvent(std::string_view name) override { Log::Info(Cat("Analytics event (no analytics): ", name)); }
};

// Never pays a reward: the inherited event lists accept listeners, but nothing here raises them.
class NoVideos final : public IRewardedVideoService {
public:
    void ShowVideoReward(VideoRewardAdPos pos, std::string_view, int, float) override {
        Log::Warning(Cat("ShowVideoReward pos ", static_cast<int>(pos), ": rewarded video not available"));
    }
};

class NoBonusWords final : public IBonusWordService {
public:
    void ProcessExtraWord(const std::string& word) override {
        Log::Info(Cat("Bonus word ", word, ": bonus-word handler not available"));
    }
};

// Until the cash model is installed: the stored cash and tokens give the total, and the built-in
// bands stay (a remote list is checked and logged, not applied).
class NoCash final : public ICashService {
public:
    double GetTotalCash() const override {
        // A million tokens count as one unit of cash: 1.5 cash and 250,000 tokens give 1.75.
        double total = Prefs::GetDouble(PrefKeys::kGameCash) + Prefs::GetDouble(PrefKeys::kGameTokens) / 1'000'000.0;
        // Rounds to two decimals, so 1.234 becomes 1.23.
        return std::round(total * 100.0) / 100.0;
    }
    void InitCashProbability() override { Log::Info("Cash bands: built-in (no cash model installed)"); }
    void UpdateCashProbability(const nlohmann::json& list) override {
        // The type is tested as well as the size because size() also counts the members of a JSON
        // object, so an object with 11 members would pass on size alone.
        if (!list.is_array() || list.size() != 11) {
            Log::Warning(Cat("Cash bands: the remote list is not an array of 11 bands (",
                             list.is_array() ? std::to_string(list.size()) + " entries" : std::string(list.type_name()),
                             "); built-in bands kept"));
            return;
        }
        Log::Info("Cash bands: a remote list of 11 bands arrived, but no cash model is installed to apply it");
    }
};

// Without the platform layer nobody is shown the cash features, and the game's toast tells.
class NoPlatform final : public IPlatformService {
public:
    explicit NoPlatform(const GameServices& owner) : owner_(owner) {}
    bool CheckIsShowCash() const override { return false; }
    void ShowToast(const std::string& text) override { owner_.Toasts().ShowMessage(text, 1.5f); }
    void ShowInGameToast(const std::string& text) override { owner_.Toasts().ShowMessage(text, 1.5f); }

private:
    const GameServices& owner_;
};

// Silent: nothing to play the sounds with.
class NoAudio final : public IAudioService {};

// Without the screen fader the scene loads at once.
class NoFader final : public ISceneService {
public:
    void LoadScene(int sceneIndex, bool fade) override {
        if (!engine::SceneManager::Has(sceneIndex)) {
            Log::Error(Cat("LoadScene: there is no scene ", sceneIndex));
            return;
        }
        if (fade) Log::Warning(Cat("LoadScene: no screen fader; scene ", sceneIndex, " loads without the fade"));
        engine::SceneManager::LoadScene(sceneIndex);
    }
};

class NoToasts final : public IToastService {
public:
    void ShowMessage(const std::string& text, float) override { Log::Info(Cat("Toast (no toast to show it): ", text)); }
    bool IsAvailable() const override { return false; }
};

class NoMeanings final : public IWordMeaningService {
public:
    std::optional<WordMeaning> Meaning(std::string_view) const override { return std::nullopt; }
    void ShowMeaning(const std::string& word) override {
        Log::Info(Cat("Meaning of ", word, ": word meanings not available"));
    }
};

template <typename Stub, typename T>
std::shared_ptr<T> OrStub(std::shared_ptr<T> s) {
    if (s) return s;
    return std::make_shared<Stub>();
}

}  // namespace

void IPlatformService::ShowToast(const std::string& text) { Log::Info(Cat("Toast (no platform): ", text)); }
void IPlatformService::ShowInGameToast(const std::string& text) { Log::Info(Cat("Toast (no platform): ", text)); }
void IPlatformService::Copy(const std::string&, const std::string&) { Log::Info("Copy: no platform to copy with"); }
void IPlatformService::Share(const std::string&, const std::string&) { Log::Info("Share: no platform to share with"); }
void IPlatformService::ShowOfferWall(OfferWall) { Log::Info("Offer wall: no platform to show it"); }

GameServices::GameServices()
    : dialogs_(std::make_shared<NoDialogs>()),
      analytics_(std::make_shared<NoAnalytics>()),
      videos_(std::make_shared<NoVideos>()),
      bonusWords_(std::make_shared<NoBonusWords>()),
      cash_(std::make_shared<NoCash>()),
      platform_(std::make_shared<NoPlatform>(*this)),
      meanings_(std::make_shared<NoMeanings>()),
      toasts_(std::make_shared<NoToasts>()),
      audio_(std::make_shared<NoAudio>()),
      scenes_(std::make_shared<NoFader>()),
      play_(std::make_shared<PlayState>()),
      daily_(std::make_shared<DailyPuzzle>()) {}

void GameServices::SetDialogs(std::shared_ptr<IDialogService> s) { dialogs_ = OrStub<NoDialogs>(std::move(s)); }
void GameServices::SetAnalytics(std::shared_ptr<IAnalyticsService> s) {
    analytics_ = OrStub<NoAnalytics>(std::move(s));
}
// The event lists belong to the service object, so listeners added to the old service do not carry
// over and must subscribe again after this call.
void GameServices::SetVideos(std::shared_ptr<IRewardedVideoService> s) { videos_ = OrStub<NoVideos>(std::move(s)); }
void GameServices::SetBonusWords(std::shared_ptr<IBonusWordService> s) {
    bonusWords_ = OrStub<NoBonusWords>(std::move(s));
}

void GameServices::SetCash(std::shared_ptr<ICashService> s) { cash_ = OrStub<NoCash>(std::move(s)); }
void GameServices::SetPlatform(std::shared_ptr<IPlatformService> s) {
    platform_ = s ? std::move(s) : std::make_shared<NoPlatform>(*this);
}
void GameServices::SetToasts(std::shared_ptr<IToastService> s) { toasts_ = OrStub<NoToasts>(std::move(s)); }
void GameServices::SetAudio(std::shared_ptr<IAudioService> s) { audio_ = OrStub<NoAudio>(std::move(s)); }
void GameServices::SetScenes(std::shared_ptr<ISceneService> s) { scenes_ = OrStub<NoFader>(std::move(s)); }
void GameServices::SetMeanings(std::shared_ptr<IWordMeaningService> s) {
    meanings_ = OrStub<NoMeanings>(std::move(s));
}

// Passing null discards the current state of play instead of keeping it. A reference taken earlier
// from Play() does not follow the change.
void GameServices::SetPlay(std::shared_ptr<PlayState> s) { play_ = s ? std::move(s) : std::make_shared<PlayState>(); }


// Built on the first call and shared by every caller until the program ends, so a service
// installed here reaches all components that use it.
GameServices& GameServices::Unwired() {
    // Stand-ins; its play state is only the chosen level of components built without a wrapper.
    static GameServices services;
    return services;
}

// The views point at string literals, so they stay valid for the whole run. With no default case,
// compilers that check enum switches can warn when a new enumerator lacks a name.
std::string_view DialogTypeName(DialogType type) {
    switch (type) {
        case DialogType::PromoteQuit: return "PromoteQuit";
        case DialogType::PromotePopup: return "PromotePopup";
        case DialogType::QuitGame: return "QuitGame";
        case DialogType::Pause: return "Pause";
        case DialogType::Settings: return "Settings";
        case DialogType::YesNo: return "YesNo";
        case DialogType::Ok: return "Ok";
        case DialogType::Shop: return "Shop";
        case DialogType::InviteFriends: return "InviteFriends";
        case DialogType::HowtoPlay: return "HowtoPlay";
        case DialogType::ExtraWord: return "ExtraWord";
        case DialogType::Win: return "Win";
        case DialogType::RewardedVideo: return "RewardedVideo";
        case DialogType::RateGame: return "RateGame";
        case DialogType::Exchange: return "Exchange";
        case DialogType::CashReward: return "CashReward";
        case DialogType::Praise: return "Praise";
        case DialogType::ContactUs: return "ContactUs";
        case DialogType::SettingPanel: return "SettingPanel";
    }
    // Reached by a value cast from a number without an enumerator, such as 14, which the enum
    // skips.
    return "DialogType(?)";
}

}  // namespace core
