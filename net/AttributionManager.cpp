#include "net/AttributionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Printable.h"

namespace net {
namespace {
using engine::Cat;
using engine::Log;
}  // namespace

void AttributionManager::Awake() { gameObject()->DontDestroyOnLoad(); }

void AttributionManager::OnDestroy() {}

void AttributionManager::Start() {
    if (!attribution) return;
    // Subscribing comes first because the service may answer as soon as it is started or queried.
    attribution->OnConversionData.Add(this, [this](std::string d) { didReceiveConversionData(d); });
    attribution->OnConversionDataError.Add(this, [this](std::string e) { didReceiveConversionDataWithError(e); });
    attribution->OnAppOpenAttribution.Add(this, [this](std::string r) { onAppOpenAttribution(r); });
    attribution->OnAppOpenAttributionFailure.Add(this, [this](std::string e) { onAppOpenAttributionFailure(e); });
    attribution->SetDevKey(devKey);
    attribution->SetIsDebug(true);
    attribution->SetAppID(packageName);
    attribution->Init(devKey);
    attribution->GetConversionData("AttributionManager");
}

void AttributionManager::didReceiveConversionData(const std::string& conversionData) {
    Log::Info(Cat("AttributionManager: conversion data ", engine::Printable(conversionData)));
    // Any "Non" with this capitalisation, anywhere in the answer, counts as non-organic; a text
    // without it, even an empty one, is taken as organic.
    if (conversionData.find("Non") != std::string::npos) {
        Log::Info("AttributionManager: non-organic install");
        onNonOrganic.Raise();
    } else {
        Log::Info("AttributionManager: organic install");
    }
}

void AttributionManager::didReceiveConversionDataWithError(const std::string& error) {
    Log::Info(Cat("AttributionManager: conversion data failed: ", engine::Printable(error)));
}
void AttributionManager::onAppOpenAttribution(const std::string& r) {
    Log::Info(Cat("AttributionManager: app-open attribution ", engine::Printable(r)));
}
void AttributionManager::onAppOpenAttributionFailure(const std::string& e) {
    Log::Info(Cat("AttributionManager: app-open attribution failed: ", engine::Printable(e)));
}

}  // namespace net
