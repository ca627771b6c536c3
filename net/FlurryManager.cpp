/*
 * Passes analytics events on to the `flurry` service and logs the status it answers with. The
 * component publishes itself in `Instance` at Awake, and the static FlurryAnalytics calls go
 * through that pointer, so they reach the service between Awake and OnDestroy. Without a component
 * or a service the call simply returns to the game.
 */
#include "net/FlurryManager.h"

#include "engine/core/Log.h"

namespace net {

using engine::Cat;
using engine::Log;

void FlurryManager::Awake() { Instance = this; }

void FlurryManager::OnDestroy() {
    // Another component may have replaced this one in the meantime; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void FlurryManager::Start() {
    if (!flurry) return;
    flurry->Configure(true, true, "verbose", versionName);
    flurry->Start(FLURRY_API_KEY);
    Log::Info(Cat("FlurryManager: service version ", flurry->AgentVersion(), ", release ", flurry->ReleaseVersion()));
    flurry->SetReportLocation(true);
}

void FlurryManager::LogEvent(const std::string& eventName) {
    if (!flurry) {
        Log::Info(Cat("Analytics event (no service): ", eventName));
        return;
    }
    int result = flurry->LogEvent(eventName);
    Log::Info(Cat("FlurryManager: event ", eventName, " status ", result));
}

void FlurryManager::AddParamEvent(const std::string& key, const std::string& value) {
    if (!flurry) return;
    status = flurry->LogTimedEvent(key, {{"level", value}});
    Log::Info(Cat("LogEvent: ", value, " status ", status));
    // Ended right after it is logged, so the event carries the level, not a duration.
    flurry->EndTimedEvent(key);
}

void FlurryAnalytics::LogEvent(std::string_view name) {
    if (FlurryManager::Instance) FlurryManager::Instance->LogEvent(std::string(name));
    else Log::Info(Cat("Analytics event (no analytics manager): ", name));
}

void FlurryAnalytics::AddParamEvent(std::string_view key, std::string_view level) {
    if (FlurryManager::Instance) FlurryManager::Instance->AddParamEvent(std::string(key), std::string(level));
    else Log::Info(Cat("Analytics event (no analytics manager): ", key, " level=", level));
}

}  // namespace net
