#include "platform/RewardButtons.h"

#include "engine/core/GameObject.h"

namespace platform {

void ShowFreeCoinVideo(core::GameServices& services) {
    services.Analytics().LogEvent("Video_FreeCoin");
    services.Videos().ShowVideoReward(core::VideoRewardAdPos::FreeCoin, "0", 0, 0.1f);
}

void AdReward::Start() {
    if (!reward) return;
    reward->onClick.Add(this, [this] { ShowFreeCoinVideo(services ? *services : core::GameServices::Unwired()); });
}

void TokenOfferWallButton::Start() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.Add(this, [this] {
        (services ? *services : core::GameServices::Unwired()).Platform().ShowOfferWall(
            core::IPlatformService::OfferWall::Tokens);
    });
}

void CoinOfferWallButton::Start() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.Add(this, [this] { OnClick(); });
}

}  // namespace platform
