#include "content/LocalServices.h"
#include "content/WordMeaningService.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Cash.h"
#include "core/Global.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "content/GameScene.h"
#include "economy/CashProbability.h"
#include "engine/core/SceneManager.h"
#include "economy/CashService.h"
#include "platform/PlatformManager.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/ScriptRunner.h"

namespace content {
using engine::ScriptRunner;
using R = ScriptRunner::Result;

bool LocalPlatform::CheckIsShowCash() const {
    if (showCash) return *showCash;
    return PlatformService::CheckIsShowCash();
}

std::optional<int> LocalPlatform::CashDoubleLevel() const {
    if (doubleLevelPinned) return doubleLevel;
    return PlatformService::CashDoubleLevel();
}

void InstallLocalServices(core::GameServices& services, engine::App& app) {
    core::PlayState* play = &services.Play();  // lives for the whole run
    auto platform = std::make_shared<LocalPlatform>(services);
    services.SetPlatform(platform);
    services.SetCash(std::make_shared<economy::CashService>());
    InstallWordMeanings(services);

    app.commandLine().Add("--cash-player", 0, "", "treat this player as one who is offered cash",
                          [platform](const std::vector<std::string>&) {
                              platform->showCash = true;
                              return std::string();
                          });

    ScriptRunner::RegisterCommand("cash player", 1, 1, "cash player on|off", [platform](const std::vector<std::string>& a) {
        if (a[0] != "on" && a[0] != "off") return R::Fail("cash player takes on or off, got " + a[0]);
        platform->showCash = a[0] == "on";
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("cash doublelevel", 1, 1, "cash doublelevel N|none",
                                  [platform](const std::vector<std::string>& a) {
                                      platform->doubleLevelPinned = true;
                                      if (a[0] == "none") {
                                          platform->doubleLevel.reset();
                                          return R::Ok();
                                      }
                                      int n = 0;
                                      if (!engine::ParseInt(a[0], &n)) return R::Fail("cash doublelevel needs a number or none");
                                      platform->doubleLevel = n;
                                      return R::Ok();
                                  });
    ScriptRunner::RegisterCommand("set cash", 1, 1, "set cash DOLLARS", [play](const std::vector<std::string>& a) {
        double d = 0;
        if (!engine::ParseDouble(a[0], &d)) return R::Fail("set cash needs a number, got " + a[0]);
        play->SetCash(d, {core::LedgerReason::Script});
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("set tokens", 1, 1, "set tokens N", [play](const std::vector<std::string>& a) {
        double d = 0;
        if (!engine::ParseDouble(a[0], &d) || d < 0) return R::Fail("set tokens needs a number >= 0, got " + a[0]);
        play->SetTokens(d, {core::LedgerReason::Script});
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("expect cash", 1, 2, "expect cash DOLLARS [MAX] (the total, to the cent)",
                                  [](const std::vector<std::string>& a) {
                                      double lo = 0, hi = 0;
                                      if (!engine::ParseDouble(a[0], &lo) || (a.size() > 1 && !engine::ParseDouble(a[1], &hi)))
                                          return R::Fail("expect cash needs numbers, got " + a[0]);
                                      const int64_t min = core::cash::ToCents(lo);
                                      const int64_t max = a.size() > 1 ? core::cash::ToCents(hi) : min;
                                      const int64_t have = core::Global::GetTotalCents();
                                      if (have >= min && have <= max) return R::Ok();
                                      return R::Fail("expected a total of " + core::cash::CentsText(min) +
                                                     (max != min ? " to " + core::cash::CentsText(max) : std::string()) +
                                                     ", saw " + core::cash::CentsText(have));
                                  });
    // Every band draws exactly this much, so a journey knows the offer.
    ScriptRunner::RegisterCommand("cash bands", 1, 1, "cash bands DOLLARS", [](const std::vector<std::string>& a) {
        double d = 0;
        if (!engine::ParseDouble(a[0], &d) || d < 0) return R::Fail("cash bands needs a number >= 0, got " + a[0]);
        for (auto& [name, band] : economy::Global::CashProbabilityDict())
            band = economy::CashProbability(static_cast<float>(d), static_cast<float>(d));
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("play level", 3, 3, "play level W S L (0-based)", [play](const std::vector<std::string>& a) {
        int w = 0, s = 0, l = 0;
        if (!engine::ParseInt(a[0], &w) || !engine::ParseInt(a[1], &s) || !engine::ParseInt(a[2], &l) || w < 0 ||
            s < 0 || l < 0)
            return R::Fail("play level needs three whole numbers >= 0");
        play->SetPlayed({w, s, l});
        play->dailyDate.reset();
        engine::SceneManager::LoadScene(kGameSceneIndex);
        return R::Ok();
    });
    ScriptRunner::AddDumpField([play](nlohmann::json& j) {
        j["cash"] = core::Global::GetCashStr(core::Global::GetTotalCash());
        j["levelCashTaken"] = play->CashRewardTaken() ? 1 : 0;
        j["tip95Shown"] = core::Prefs::GetInt(core::PrefKeys::kUserFirst95, 0);
    });
}

}  // namespace content
