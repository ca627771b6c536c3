#pragma once
#include <array>
#include <string>
#include <string_view>

// Every stored-settings key of the game, in one place: code names the constant, never the text.
// Per-level keys are a prefix followed by PerLevel's "world_subWorld_level" suffix.
namespace core::PrefKeys {

// Puzzle progress.
inline constexpr std::string_view kUnlockedChapter = "zentrix_unlocked_chapter";
inline constexpr std::string_view kUnlockedSubChapter = "zentrix_unlocked_sub_chapter";
inline constexpr std::string_view kUnlockedLevel = "zentrix_unlocked_sub_chapter_level";
inline constexpr std::string_view kLevelProgress = "zentrix_level_progress";
// The answers the stored board was saved for, so a regenerated level with answers of the same
// lengths does not inherit another word's revealed letters. Older saves lack it.
inline constexpr std::string_view kLevelProgressAnswers = "zentrix_level_progress_answers";
inline constexpr std::string_view kPanWordIndexesPrefix = "zentrix_pan_word_indexes_v3_";
inline constexpr std::string_view kHintCountUsedPrefix = "zentrix_hint_count_used_";
inline constexpr std::string_view kExtraWordsPrefix = "zentrix_extra_words_";
inline constexpr std::string_view kExtraProgress = "zentrix_extra_progress";
inline constexpr std::string_view kExtraTarget = "zentrix_extra_target";
inline constexpr std::string_view kTotalExtraAdded = "zentrix_total_extra_added";
inline constexpr std::string_view kLevelFirstPrefix = "zentrix_level_first_";
// The last component of this one is the level's displayed number, not its index.
inline constexpr std::string_view kLevelAchievedPrefix = "Level_";

// Economy.
inline constexpr std::string_view kCoins = "coins";
inline constexpr std::string_view kGameCash = "zentrix_game_cash";
inline constexpr std::string_view kGameTokens = "zentrix_game_tokens";
inline constexpr std::string_view kCoinOfferWallBalance = "zentrix_game_tapjoy_cash";
inline constexpr std::string_view kHasGetCashPrefix = "zentrix_has_getcash_";
inline constexpr std::string_view kUserFirst95 = "data_user_first_95";
inline constexpr std::string_view kBuyItem = "zentrix_buy_item";

// Settings and rating.
inline constexpr std::string_view kMusicEnabled = "zentrix_music_enabled";
inline constexpr std::string_view kSoundEnabled = "zentrix_sound_enabled";
inline constexpr std::string_view kHasPraise = "zentrix_has_priase";
inline constexpr std::string_view kGetPraiseReward = "zentrix_get_priase_reward";

// Platform, server and configuration.
inline constexpr std::string_view kGameConfig = "game_config";
inline constexpr std::string_view kSocialLinked = "zentrix_facebook_isLink";
inline constexpr std::string_view kUserId = "data_user_id";
inline constexpr std::string_view kUserName = "data_user_name";
inline constexpr std::string_view kUserCode = "data_user_code";
inline constexpr std::string_view kUserCodeUsed = "data_user_code_used";
// A collect or code use whose answer has not arrived: its request id, sent again with every retry.
inline constexpr std::string_view kPendingCollectPrefix = "data_pending_collect_";  // + cid
inline constexpr std::string_view kPendingCodeRequest = "data_pending_code_request";
inline constexpr std::string_view kPendingCode = "data_pending_code";
inline constexpr std::string_view kCurrentYear = "CurrentYear";
inline constexpr std::string_view kCurrentMonth = "CurrentMonth";
inline constexpr std::string_view kCurrentDay = "CurrentDay";
// One flag per cash band, stored under the band's analytics event name; lowest band first.
inline constexpr std::array<std::string_view, 12> kAnalyticsCash = {
    "AnalyticsCash_0_5",   "AnalyticsCash_5_15",  "AnalyticsCash_15_25", "AnalyticsCash_25_35",
    "AnalyticsCash_35_45", "AnalyticsCash_45_55", "AnalyticsCash_55_65", "AnalyticsCash_65_75",
    "AnalyticsCash_75_85", "AnalyticsCash_85_90", "AnalyticsCash_90_95", "AnalyticsCash_95_100"};
inline constexpr std::string_view kNumofEnterScenePrefix = "zentrix_numof_enter_scene_";

// The daily puzzle: the last day solved ("YYYY-MM-DD"), the streak that ended on it, the best
// streak, and every day solved ("YYYY-MM-DD|..."), for the month's calendar.
inline constexpr std::string_view kDailyLastSolved = "zentrix_daily_last_solved";
inline constexpr std::string_view kDailyStreak = "zentrix_daily_streak";
inline constexpr std::string_view kDailyBest = "zentrix_daily_best";
inline constexpr std::string_view kDailySolvedDays = "zentrix_daily_solved_days";
// The daily board in play and the answers it was saved for, as kLevelProgress and
// kLevelProgressAnswers are the chapters' (a new day's puzzle has other answers and starts clean).
inline constexpr std::string_view kDailyBoard = "zentrix_daily_board";
inline constexpr std::string_view kDailyBoardAnswers = "zentrix_daily_board_answers";

// Statistics, counted as they happen (bonus words found: kTotalExtraAdded).
inline constexpr std::string_view kStatsLevelsSolved = "zentrix_stats_levels_solved";
inline constexpr std::string_view kStatsDailySolved = "zentrix_stats_daily_solved";
inline constexpr std::string_view kStatsWordsFound = "zentrix_stats_words_found";
inline constexpr std::string_view kStatsHintsUsed = "zentrix_stats_hints_used";
inline constexpr std::string_view kStatsSecondsPlayed = "zentrix_stats_seconds_played";

// Kept for their accessors; no flow of the game reads or writes them.
inline constexpr std::string_view kCurrentLevel = "current_level";
inline constexpr std::string_view kUnlockedLevelLegacy = "zentrix_unlocked_level";
inline constexpr std::string_view kMovedLevel = "zentrix_moved_level";
inline constexpr std::string_view kNumStarLevelPrefix = "zentrix_num_star_level_";
inline constexpr std::string_view kLoggedInFb = "zentrix_logged_in_fb";
inline constexpr std::string_view kRateGame = "zentrix_rate_game";
inline constexpr std::string_view kInitGame = "zentrix_init_game";
inline constexpr std::string_view kLikePagePrefix = "zentrix_like_page_";
inline constexpr std::string_view kAndroidVersion = "zentrix_android_version";
inline constexpr std::string_view kIosVersion = "zentrix_ios_version";
inline constexpr std::string_view kGameVersionCode = "zentrix_game_version_code";

// prefix + world + "_" + subWorld + "_" + level, in decimal.
std::string PerLevel(std::string_view prefix, int world, int subWorld, int level);

}  // namespace core::PrefKeys
