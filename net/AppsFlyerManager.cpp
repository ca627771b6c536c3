/*
 * Connects the AppsFlyer service to the game: Start subscribes to its four answers, configures it
 * and asks for the conversion data. The answer is searched for a marker, and a non-organic install
 * is announced through the static onNonOrganic event. The other three answers are only logged. The
 * service, key and package name must be set before Start.
 */
#include "net/AppsFlyerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Printable.h"

namespace net {
namespace {
using engine::Cat;
using engine::Log;
// The event is static and outlives any one component, so its listeners are cleared through
// ProcessState.
void ResetListeners() { AppsFlyerManager::onNonOrganic.Clear(); }
const bool kReset = engine::ProcessState::Register(&ResetListeners);
}  // namespace

void AppsFlyerManager::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void AppsFlyerManager::OnDestroy() {
    // Only the current instance clears the pointer; an older one leaves its successor in place.
    if (Instance == this) Instance = nullptr;
}

void AppsFlyerManager::Start() {
    if (!appsFlyer) return;
    // Handlers are attached before Init and GetConversionData, so an answer that arrives during
    // those calls is not missed.
    appsFlyer->OnConversionData.Add(this, [this](std::string d) { didReceiveConversionData(d); });
    appsFlyer->OnConversionDataError.Add(this, [this](std::string e) { didReceiveConversionDataWithError(e); });
    appsFlyer->OnAppOpenAttribution.Add(this, [this](std::string r) { onAppOpenAttribution(r); });
    appsFlyer->OnAppOpenAttributionFailure.Add(this, [this](std::string e) { onAppOpenAttributionFailure(e); });
    appsFlyer->SetDevKey(devKey);
    appsFlyer->SetIsDebug(true);
    appsFlyer->SetAppID(packageName);
    appsFlyer->Init(devKey);
    appsFlyer->GetConversionData("AppsFlyerManager");
}

void AppsFlyerManager::didReceiveConversionData(const std::string& conversionData) {
    Log::Info(Cat("AppsFlyerManager: conversion data ", engine::Printable(conversionData)));
    // A case-sensitive search through the whole text, not a parsed field: "Non-organic" matches,
    // "non-organic" does not.
    if (conversionData.find("Non") != std::string::npos) {
        Log::Info("AppsFlyerManager: non-organic install");
        onNonOrganic.Raise();
    } else {
        Log::Info("AppsFlyerManager: organic install");
    }
}

void AppsFlyerManager::didReceiveConversionDataWithError(const std::string& error) {
    Log::Info(Cat("AppsFlyerManager: conversion data failed: ", engine::Printable(error)));
}
void AppsFlyerManager::onAppOpenAttribution(const std::string& r) {
    Log::Info(Cat("AppsFlyerManager: app-open attribution ", engine::Printable(r)));
}
void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& e) {
    Log::Info(Cat("AppsFlyerManager: app-open attribution failed: ", engine::Printable(e)));
}

}  // namespace net
