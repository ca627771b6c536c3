#pragma once
#include <cstdint>
#include <string_view>

namespace core {

// The dialog templates by index: the value is the template's place in the dialog manager's list.
enum class DialogType : int32_t {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    HowtoPlay = 9,
    ExtraWord = 10,
    Win = 11,
    RewardedVideo = 12,
    RateGame = 13,
    Exchange = 15,
    CashReward = 16,
    Praise = 17,
    ContactUs = 18,
    SettingPanel = 19,
};

// How a newly shown dialog relates to the one in front.
enum class DialogShow : int32_t {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

// Where a rewarded video is watched from; the reward reaches only the listener of its position.
enum class VideoRewardAdPos { FreeCoin = 1, DoubleCash = 2, DoubleCoins = 3, FreeHint = 4 };

// The enumerator's name ("Pause"), or "DialogType(N)" for a value without one.
std::string_view DialogTypeName(DialogType type);

}  // namespace core
