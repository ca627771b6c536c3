#pragma once
#include <memory>

#include "sdk/AdNetwork.h"
#include "sdk/Analytics.h"
#include "sdk/OfferWalls.h"
#include "sdk/PhoneHelper.h"
#include "sdk/Scheduler.h"
#include "sdk/Store.h"

namespace sdk {

// One set of outside services for the run (desktop or scripted); the app owns it and hands the
// pieces to the long-lived managers. Every member is present.
struct Sdk {
    std::shared_ptr<IPhoneHelper> phone;
    std::shared_ptr<IAdNetwork> ads;
    std::shared_ptr<IStore> store;
    std::shared_ptr<ITokenOfferWall> tokenOfferWall;
    std::shared_ptr<ICoinOfferWall> coinOfferWall;
    std::shared_ptr<IEventAnalytics> eventAnalytics;
    std::shared_ptr<IAppEvents> appEvents;
    std::shared_ptr<IAttribution> attribution;
    // Delayed answers; run once per frame (SdkPump).
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>();
};

}  // namespace sdk
