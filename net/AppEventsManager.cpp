#include "net/AppEventsManager.h"

#include <cmath>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "core/GameServices.h"
#include "engine/core/Time.h"

namespace net {
namespace {
using engine::Cat;
using engine::Log;

}  // namespace

void AppEventsManager::Init() {
    if (!appEvents) {
        Log::Info("AppEventsManager: no app-events service");
        return;
    }
    if (appEvents->IsInitialized()) {
        appEvents->ActivateApp();
        return;
    }
    appEvents->Init(
        [self = weak_from_this()] {
            if (auto events = self.lock()) events->InitCallback();
        },
        &AppEventsManager::OnHideGame);
}

void AppEventsManager::InitCallback() {
    if (appEvents && appEvents->IsInitialized()) {
        appEvents->ActivateApp();
        ActivatedApp();
    } else {
        Log::Warning("AppEventsManager: the app-events service did not start");
    }
}

void AppEventsManager::ActivatedApp() {
    if (appEvents) appEvents->LogAppEvent("fb_mobile_activate_app");
}

// Time scale 0 freezes scaled game time. Showing the game again sets exactly 1, not the scale from
// before the hide.
void AppEventsManager::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void AppEventsManager::AchievedLevel(int levelNumber) {
    if (analytics) analytics->AddParamEvent("AchievedLevel", std::to_string(levelNumber));
    else Log::Warning("AchievedLevel: no analytics manager");
}

// The negated comparison also turns NaN into null.
const char* AppEventsManager::CashBandEvent(double t) {
    // Cents, so a total stored as 4.999999 is not taken for $5.00 or the other way round.
    if (!(t >= 0)) return nullptr;
    const long long c = std::llround(t * 100.0);
    // Exclusive upper bounds in cents. A total of 4.999999 rounds to 500, which is not below the
    // first bound, so it takes index 1; totals from 95.00 up take index 11.
    static constexpr long long kUpper[] = {500, 1500, 2500, 3500, 4500, 5500, 6500, 7500, 8500, 9000, 9500};
    for (size_t i = 0; i < std::size(kUpper); ++i) {
        if (c < kUpper[i]) return core::PrefKeys::kAnalyticsCash[i].data();
    }
    return core::PrefKeys::kAnalyticsCash[11].data();
}

void AppEventsManager::AnalyticsCash(double totalCash) {
    if (const char* event = CashBandEvent(totalCash)) {
        if (core::Prefs::GetInt(event) == 0) {
            if (analytics) analytics->LogEvent(event);
            else Log::Info(Cat("Analytics event (no analytics): ", event));
            core::Prefs::SetInt(event, 1);
        }
    }
    Log::Info(Cat("AnalyticsCash,cash = ", totalCash));
}

}  // namespace net
