#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/Analytics.h"

namespace net {

// Install attribution. A non-organic answer is told to onNonOrganic (the platform layer makes the
// player a cash player).
class AttributionManager : public engine::Component {
  public:
    engine::Event<> onNonOrganic;
    std::shared_ptr<sdk::IAttribution> attribution;
    std::string devKey, packageName;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    void onAppOpenAttribution(const std::string& validateResult);
    void onAppOpenAttributionFailure(const std::string& error);
};

}  // namespace net
