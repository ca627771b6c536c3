#pragma once

namespace core {
class GameServices;
}

namespace content {

constexpr int kDailySceneIndex = 5;
constexpr int kStatsSceneIndex = 6;

// The daily puzzle's screen: the date ribbon, the streaks, the month's calendar, the play button.
void BuildDailyScene(core::GameServices& services);
// The statistics screen.
void BuildStatsScene(core::GameServices& services);
// Script commands and dump fields of the daily puzzle and the statistics (`play daily`,
// `clock DATE`, `expect dump /POINTER VALUE`; "daily" and "stats" in the dump).
void RegisterDailyScriptCommands(core::GameServices& services);

}  // namespace content
