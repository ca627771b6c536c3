#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/WordSet.h"

namespace core {

// The level catalogue and the bonus dictionary, built once at start-up and read by every screen.
class Global {
  public:
    // Packaged resource names: the encryptor writes assets/data/*.json as resources/data/*.bytes.
    static constexpr std::string_view kLevelsResource = "data/levels.bytes";
    static constexpr std::string_view kExtraResource = "data/extra.bytes";
    static constexpr std::string_view kDailyResource = "data/daily.bytes";

    static inline LevelData Leveldata;
    // Views into Leveldata's levels: rebuild them (LevelDataSplit) whenever Leveldata is replaced.
    static inline std::vector<Chapter> Chapters;
    // Membership is exact; the board tries a word's lower- and upper-case forms.
    static inline WordSet ExtraWords;
    // Coins for winning a level, paid once per level.
    static constexpr int32_t FirstCoinReward = 5;
    static constexpr int32_t CoinReward = 5;

    // Start-up: reads, deciphers and parses "levels" (required) and "extra" (optional), then
    // groups the chapters and fills the bonus set. False, with the reason logged and in `error`,
    // when "levels" is missing, does not decipher or parse, or holds no playable level; the
    // catalogue state is then left as it was and the game must not go on to the board.
    // After PreloadCatalogue it waits for that load instead and answers with its result.
    static bool LoadCatalogue(std::string* error = nullptr);
    // Starts the load on a worker thread, so that it overlaps the rest of start-up. Until the next
    // LoadCatalogue call has returned, nothing may read or write the catalogue state above.
    static void PreloadCatalogue();
    // Waits for a started load that nobody asked for (the run ended first): before leaving main,
    // so that the worker never outlives the statics it uses.
    static void WaitForPreload();
    // Whether a catalogue with at least one chapter is in place.
    static bool IsCatalogueLoaded() { return !Chapters.empty(); }

    // The "levels" resource, deciphered and parsed; nothing (reason in `error`) when it is missing,
    // unreadable, does not decipher or is not a catalogue.
    static std::optional<LevelData> LoadLevelData(std::string* error = nullptr);
    // The same for "extra".
    static std::optional<ExtraData> LoadExtraData(std::string* error = nullptr);
    // The daily puzzles ("daily", a catalogue of its own), every one checked playable; nothing
    // (reason in `error`) otherwise.
    static std::optional<LevelData> LoadDailyData(std::string* error = nullptr);
    // Replaces ExtraWords with the words of LoadExtraData(); empty (logged) when it answers nothing.
    static void InitExtraData();
    // Rebuilds Chapters from Leveldata: parts 5k..5k+4 form chapter k ("Chapter k+1").
    static void LevelDataSplit();
    // The levels of part `partIndex`: the num_levels entries after those of the earlier parts;
    // shorter when the catalogue runs out, empty for an unknown part. A view into Leveldata.
    static std::span<const Level> GetLevels(int partIndex);
    // The displayed number of the furthest unlocked level (0 when it has no level).
    static int GetCurrentLevel();

    // Read from the stored cash and tokens (written only through the play state).
    // The offer wall's last reported balance; not part of the cash total.
    static double GetCoinOfferWallBalance();
    static void SetCoinOfferWallBalance(double value);
    // Cash + tokens / 1,000,000 in whole cents: the one figure every cash rule and display uses.
    static int64_t GetTotalCents();
    // The same total in dollars, rounded to two decimals.
    static double GetTotalCash();
    // Levels still pay cash: the total is at most $95.00.
    static bool IsGetCash();
    // "$ " + `cash` with exactly two decimals ("$ 0.50", "$ 100.00").
    static std::string GetCashStr(double cash);

    // The rating flags: they only ever go from 0 to 1.
    static bool GetIsPraise();
    static void SetIsPraise(int value);
    static bool GetIsGetPraiseReward();
    static void SetIsGetPraiseReward(int value);

    // The steps below the loaders, for the encryptor's checks, tests and benchmarks.
    static std::optional<std::string> DecipherText(std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);
    static std::optional<LevelData> ParseLevelData(std::string_view json, std::string* error = nullptr);
    static std::optional<ExtraData> ParseExtraData(std::string_view json, std::string* error = nullptr);
    // Every "|"-separated piece of `data`, empty pieces included, once.
    static WordSet BuildExtraWords(std::string data);
    // The chapters of `data` (what LevelDataSplit stores); they point into `data`.
    static std::vector<Chapter> Split(const LevelData& data);
    // Why a parsed catalogue cannot be played, or nothing when it can.
    static std::optional<std::string> CheckLevelData(const LevelData& data);

  private:
    static bool LoadCatalogueNow(std::string* error);
};

}  // namespace core
