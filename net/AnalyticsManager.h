#pragma once
#include <memory>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "sdk/Analytics.h"

namespace net {

// Named game and ad events, the level reached. One per run, on the long-lived root.
class AnalyticsManager : public engine::Component {
  public:
    int status = 0;
    std::string apiKey;
    // Set by whoever creates the manager: the service and the app version it reports.
    std::shared_ptr<sdk::IEventAnalytics> eventAnalytics;
    std::string versionName;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LogEvent(const std::string& eventName);
    void AddParamEvent(const std::string& key, const std::string& value);
};

// The game's analytics service: events go to the AnalyticsManager of the run (logged once it is gone).
class AnalyticsManagerService final : public core::IAnalyticsService {
  public:
    explicit AnalyticsManagerService(AnalyticsManager* manager) : manager_(manager) {}
    void LogEvent(std::string_view name) override;
    void AddParamEvent(std::string_view key, std::string_view level) override;

  private:
    engine::Ref<AnalyticsManager> manager_;
};

}  // namespace net
