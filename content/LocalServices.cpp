#include "content/LocalServices.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Cash.h"
#include "core/Global.h"
#include "core/Prefs.h"
#include "core/Utils.h"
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
    return platform::PlatformManager::Instance && platform::PlatformManager::Instance->CheckIsShowCash();
}

std::optional<int> LocalPlatform::CashDoubleLevel() const {
    if (doubleLevelPinned) return doubleLevel;
    const platform::PlatformManager* manager = platform::PlatformManager::Instance;
    if (!manager || !manager->GameData) return std::nullopt;
    return manager->GameData->CashDoubleLevel;
}

void InstallLocalServices(core::GameServices& services, engine::App& app) {
    auto platform = std::make_shared<LocalPlatform>();
    services.SetPlatform(platform);
    services.SetCash(std::make_shared<economy::CashService>());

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
    ScriptRunner::RegisterCommand("set cash", 1, 1, "set cash DOLLARS", [](const std::vector<std::string>& a) {
        double d = 0;
        if (!engine::ParseDouble(a[0], &d)) return R::Fail("set cash needs a number, got " + a[0]);
        core::Utils::SetCash(d);
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("set tokens", 1, 1, "set tokens N", [](const std::vector<std::string>& a) {
        double d = 0;
        if (!engine::ParseDouble(a[0], &d) || d < 0) return R::Fail("set tokens needs a number >= 0, got " + a[0]);
        core::Global::SetTokens(d);
        return R::Ok();
    });
    ScriptRunner::RegisterCommand("expect cash", 1, 1, "expect cash DOLLARS (the total, to the cent)",
                                  [](const std::vector<std::string>& a) {
                                      double d = 0;
                                      if (!engine::ParseDouble(a[0], &d)) return R::Fail("expect cash needs a number, got " + a[0]);
                                      const int64_t want = core::cash::ToCents(d), have = core::Global::GetTotalCents();
                                      if (want == have) return R::Ok();
                                      return R::Fail("expected a total of " + core::cash::CentsText(want) + ", saw " +
                                                     core::cash::CentsText(have));
                                  });
    ScriptRunner::AddDumpField([](nlohmann::json& j) {
        j["cash"] = core::Global::GetCashStr(core::Global::GetTotalCash());
        j["levelCashTaken"] = core::Prefs::GetIsGetCashReward();
        j["tip95Shown"] = core::Prefs::GetInt(core::PrefKeys::kUserFirst95, 0);
    });
}

}  // namespace content
