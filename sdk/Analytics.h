#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace sdk {

// Named game events and timed events with parameters; calls answer the service's status (0 = ok).
class IEventAnalytics {
  public:
    virtual ~IEventAnalytics() = default;
    virtual void Configure(bool crashReporting, bool logging, const std::string& logLevel,
                           const std::string& appVersion) = 0;
    virtual void Start(const std::string& apiKey) = 0;
    virtual std::string AgentVersion() = 0;
    virtual std::string ReleaseVersion() = 0;
    virtual void SetReportLocation(bool on) = 0;
    virtual int LogEvent(const std::string& name) = 0;
    virtual int LogTimedEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    virtual void EndTimedEvent(const std::string& name) = 0;
};

// App events (activation).
class IAppEvents {
  public:
    virtual ~IAppEvents() = default;
    virtual bool IsInitialized() = 0;
    // Calls onInit when done; onHide(isGameShown) when the service covers or uncovers the game.
    virtual void Init(std::function<void()> onInit, std::function<void(bool)> onHide) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name) = 0;
};

// Install attribution; answers arrive as the events below.
class IAttribution {
  public:
    virtual ~IAttribution() = default;
    virtual void SetDevKey(const std::string& key) = 0;
    virtual void SetIsDebug(bool on) = 0;
    virtual void SetAppID(const std::string& appId) = 0;
    virtual void Init(const std::string& devKey) = 0;
    // `receiver` names the object that gets the answers.
    virtual void GetConversionData(const std::string& receiver) = 0;

    engine::Event<std::string> OnConversionData;
    engine::Event<std::string> OnConversionDataError;
    engine::Event<std::string> OnAppOpenAttribution;
    engine::Event<std::string> OnAppOpenAttributionFailure;
};

}  // namespace sdk
