#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/DailyScene.h"
#include "content/GameScene.h"
#include "core/DailyPuzzle.h"
#include "core/GameServices.h"
#include "core/LocalClock.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ScriptRunner.h"
#include "progress/StatsScreen.h"

namespace content {
using engine::ScriptRunner;
using R = ScriptRunner::Result;

void RegisterDailyScriptCommands(core::GameServices& services) {
    core::GameServices* s = &services;  // lives for the whole run
    ScriptRunner::RegisterCommand("play daily", 0, 0, "play daily", [s](const std::vector<std::string>&) {
        std::string why;
        if (!s->Daily().EnsurePool(&why)) return R::Fail("play daily: " + why);
        s->Play().dailyDate = core::LocalClock::Today();
        s->Play().dailyPaid = 0;
        engine::SceneManager::LoadScene(kGameSceneIndex);
        return R::Ok();
    });
    // The day changes while the game runs, as at midnight.
    ScriptRunner::RegisterCommand("clock", 1, 1, "clock YYYY-MM-DD", [](const std::vector<std::string>& a) {
        const auto date = core::CalendarDate::Parse(a[0]);
        if (!date) return R::Fail("clock needs a date YYYY-MM-DD, got " + a[0]);
        core::LocalClock::SetTodayOverride(*date);
        return R::Ok();
    });
    // One value of the dump by its JSON pointer ("/daily/streak"), compared as JSON ("2", "true",
    // "\"ABC\"") or, for a text, as the bare text.
    ScriptRunner::RegisterCommand(
        "expect dump", 2, 2, "expect dump /POINTER VALUE", [](const std::vector<std::string>& a) {
            const nlohmann::json dump = nlohmann::json::parse(ScriptRunner::Dump(), nullptr, false);
            nlohmann::json::json_pointer pointer;
            try {
                pointer = nlohmann::json::json_pointer(a[0]);
            } catch (const nlohmann::json::exception&) {
                return R::Fail("expect dump needs a JSON pointer such as /daily/streak, got " + a[0]);
            }
            if (dump.is_discarded() || !dump.contains(pointer)) return R::Fail("the dump has no " + a[0]);
            const nlohmann::json& seen = dump.at(pointer);
            const nlohmann::json want = nlohmann::json::parse(a[1], nullptr, false);
            if ((!want.is_discarded() && seen == want) ||
                (seen.is_string() && seen.get<std::string>() == a[1]))
                return R::Ok();
            return R::Fail("expected " + a[0] + " = " + a[1] + ", the dump has " + seen.dump());
        });
    ScriptRunner::AddDumpField([s](nlohmann::json& j) {
        const core::CalendarDate today = core::LocalClock::Today();
        const core::DailyPuzzle& daily = s->Daily();
        j["daily"] = {{"date", today.ToString()},
                      {"streak", daily.Streak(today)},
                      {"best", daily.BestStreak()},
                      {"solved", daily.IsSolved(today)}};
        if (s->Play().dailyDate) j["daily"]["playing"] = s->Play().dailyDate->ToString();
        const core::StatsSnapshot st = progress::StatsScreen::Snapshot(s);
        j["stats"] = {{"levelsSolved", st.levelsSolved},   {"wordsFound", st.wordsFound},
                      {"bonusWords", st.bonusWords},       {"hintsUsed", st.hintsUsed},
                      {"bestStreak", st.bestStreak},       {"dailySolved", st.dailySolved},
                      {"secondsPlayed", st.secondsPlayed}, {"coinsEarned", st.coinsEarned},
                      {"coinsSpent", st.coinsSpent}};
    });
}

}  // namespace content
