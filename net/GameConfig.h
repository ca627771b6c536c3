#pragma once
#include <optional>
#include <string>

#include "engine/services/Json.h"

namespace net {

// Ad-unit ids of the local configuration; nothing in the game reads them.
struct AdUnitIds {
    std::string androidInterstitial;
    std::string iosInterstitial;
    std::string androidBanner;
    std::string iosBanner;
    std::string androidRewarded;
    std::string iosRewarded;
    bool operator==(const AdUnitIds&) const = default;
};
ZC_JSON_FIELDS(AdUnitIds, androidInterstitial, iosInterstitial, androidBanner, iosBanner, androidRewarded,
               iosRewarded)

// Presentation switches, from built-in defaults or the stored "game_config" JSON.
struct GameConfig {
    std::optional<AdUnitIds> admob;
    int adPeriod = 90;
    int rewardedVideoPeriod = 120;
    int rewardedVideoAmount = 2;
    std::string androidPackageID;
    std::string iosAppID;
    std::string facebookPageID;
    bool enableFacebookFeatures = false;  // the social button slides its panel in
    int fontSizeInDiskSelectLevel = 8;    // level numbers on the level-select buttons
    int fontSizeInDiskMainScene = 14;     // letters on the wheel
    int fontSizeInCellMainScene = 32;
    bool isWordRightToLeft = false;  // answer lines and the preview run right to left
    bool operator==(const GameConfig&) const = default;
};
ZC_JSON_FIELDS(GameConfig, admob, adPeriod, rewardedVideoPeriod, rewardedVideoAmount, androidPackageID,
               iosAppID, facebookPageID, enableFacebookFeatures, fontSizeInDiskSelectLevel,
               fontSizeInDiskMainScene, fontSizeInCellMainScene, isWordRightToLeft)

}  // namespace net
