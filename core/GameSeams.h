#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace core {

// Where a rewarded video is watched from; the reward reaches only the listener of its position.
enum class VideoRewardAdPos { FreeCoin = 1, DoubleCash = 2, DoubleCoins = 3, FreeHint = 4 };

// Calls from the game scene into services that later issues build (analytics, platform facade,
// bonus words). Each service installs its hook when it exists; until then a call logs and does
// nothing else, so the game never pretends the service ran.
struct GameSeams {
    // Analytics event without parameters (e.g. "Video_FreeHint").
    static inline std::function<void(std::string_view name)> logEvent;
    // PlatformManager.ShowVideoReward(pos, id, type, delay).
    static inline std::function<void(VideoRewardAdPos pos, std::string_view id, int type, float delay)>
        showVideoReward;
    // ExtraWord.ProcessWorld(word): a swiped bonus word (upper case, as swiped).
    static inline std::function<void(const std::string& word)> processExtraWord;

    // PanelManager.IsDialogShowing() and the social panel's isShowing: the wheel ignores input while
    // either is up. Unset reads as "not showing".
    static inline std::function<bool()> isDialogShowing;
    static inline std::function<bool()> isSocialShowing;
    // PanelManager.ShowDialog by dialog name ("Win", "Pause", "HowtoPlay"); answers whether a dialog opened.
    static inline std::function<bool(std::string_view dialog)> showDialog;

    static void LogEvent(std::string_view name);
    static void ShowVideoReward(VideoRewardAdPos pos, std::string_view id, int type, float delay);
    static void ProcessExtraWord(const std::string& word);
    static bool ShowDialog(std::string_view dialog);
    static bool IsDialogShowing() { return isDialogShowing && isDialogShowing(); }
    static bool IsSocialShowing() { return isSocialShowing && isSocialShowing(); }
    // Drops every hook (tests).
    static void ResetBoardHooks();
    static void ResetWheelHooks() {
        isDialogShowing = nullptr;
        isSocialShowing = nullptr;
        showDialog = nullptr;
    }
};

}  // namespace core
