#include "net/AnalyticsManager.h"

#include "engine/core/Log.h"

namespace net {

using engine::Cat;
using engine::Log;

void AnalyticsManager::Awake() {}

void AnalyticsManager::OnDestroy() {}

void AnalyticsManager::Start() {
    if (!eventAnalytics) return;
    // The settings are passed before the session starts.
    eventAnalytics->Configure(true, true, "verbose", versionName);
    eventAnalytics->Start(apiKey);
    Log::Info(Cat("AnalyticsManager: service version ", eventAnalytics->AgentVersion(), ", release ", eventAnalytics->ReleaseVersion()));
    eventAnalytics->SetReportLocation(true);
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    if (!eventAnalytics) {
        Log::Info(Cat("Analytics event (no service): ", eventName));
        return;
    }
    int result = eventAnalytics->LogEvent(eventName);
    Log::Info(Cat("AnalyticsManager: event ", eventName, " status ", result));
}

void AnalyticsManager::AddParamEvent(const std::string& key, const std::string& value) {
    if (!eventAnalytics) return;
    // The timed event is ended straight away: it serves to carry the level parameter, not to
    // measure a duration. status keeps the code returned by the latest such call.
    status = eventAnalytics->LogTimedEvent(key, {{"level", value}});
    Log::Info(Cat("LogEvent: ", value, " status ", status));
    eventAnalytics->EndTimedEvent(key);
}

void AnalyticsManagerService::LogEvent(std::string_view name) {
    if (AnalyticsManager* m = manager_.Get()) m->LogEvent(std::string(name));
    else Log::Info(Cat("Analytics event (no analytics manager): ", name));
}

void AnalyticsManagerService::AddParamEvent(std::string_view key, std::string_view level) {
    if (AnalyticsManager* m = manager_.Get()) m->AddParamEvent(std::string(key), std::string(level));
    else Log::Info(Cat("Analytics event (no analytics manager): ", key, " level=", level));
}

}  // namespace net
