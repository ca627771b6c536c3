/*
 * Binds the clicks of the free-coins video button and the offer wall buttons in Start; the video
 * and token handlers look up the platform managers when pressed, not when bound.
 */
#include "platform/RewardButtons.h"

#include "engine/core/GameObject.h"
#include "platform/OfferWallManagers.h"
#include "platform/PlatformManager.h"
#include "platform/PurchaserManager.h"

namespace platform {

void AdReward::Start() {
    // Start is the one place that binds, so without a purchase manager by now the button gets no
    // handler.
    if (!PurchaserManager::instance || !reward) return;
    reward->onClick.Add(this, [this] {
        // The button's own services come first, then the platform manager's, then the unwired set.
        core::GameServices& s = services                    ? *services
                                 : PlatformManager::Instance ? PlatformManager::Instance->Services()
                                                             : core::GameServices::Unwired();
        s.Analytics().LogEvent("Video_FreeCoin");
        if (PlatformManager::Instance)
            PlatformManager::Instance->ShowVideoReward(core::VideoRewardAdPos::FreeCoin, "0", 0, 0.1f);
    });
}

void TokenOfferWallButton::Start() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.Add(this, [] {
        if (TokenOfferWallManager::Instance) TokenOfferWallManager::Instance->ShowContent();
    });
}

void CoinOfferWallButton::Start() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.Add(this, [this] { OnClick(); });
}

}  // namespace platform
