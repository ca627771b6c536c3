#pragma once
#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Catalogue.h"
#include "core/LevelData.h"
#include "core/WordSet.h"

namespace core {

// Reads the catalogue and the bonus dictionary from the packaged resources: the packed forms when
// they are there and sound, the enciphered JSON otherwise.
class CatalogueLoader {
  public:
    // Packaged resource names: the encryptor writes assets/data/*.json as resources/data/*.bytes.
    static constexpr std::string_view kLevelsResource = "data/levels.bytes";
    static constexpr std::string_view kExtraResource = "data/extra.bytes";
    static constexpr std::string_view kDailyResource = "data/daily.bytes";

    // Reads, deciphers and checks "levels" (required) and "extra" (optional). Nothing, with the
    // reason logged and in `error`, when "levels" is missing, does not decipher or parse, or holds a
    // level that cannot be played; the game must not go on to the board then.
    static std::optional<Catalogue> Load(std::string* error = nullptr);

    // Starts Load on a worker thread, so that it overlaps the rest of start-up; a second call
    // does nothing while one is started and not yet taken.
    void Start();
    // Whether Take would answer without waiting: the started load has ended, or none was started.
    bool Ready() const;
    // The started load's result (waiting for it), or a load in place when none was started.
    std::optional<Catalogue> Take(std::string* error = nullptr);
    // Waits for a started load that nobody took (the run ended first).
    void Wait();
    ~CatalogueLoader() { Wait(); }

    // The "levels" resource as a parsed record (the JSON form, or the packed one unpacked), for
    // tools and tests; nothing (reason in `error`) when it cannot be used.
    static std::optional<LevelData> LoadLevelData(std::string* error = nullptr);
    // The "extra" resource.
    static std::optional<ExtraData> LoadExtraData(std::string* error = nullptr);
    // The daily puzzles ("daily", a catalogue of its own), every one checked playable; nothing
    // (reason in `error`) otherwise.
    static std::optional<LevelData> LoadDailyData(std::string* error = nullptr);
    // The bonus set of the "extra" resource; empty (logged) when it cannot be read.
    static WordSet LoadExtraWords();

    // The steps below the loaders, for the encryptor's checks, tests and benchmarks.
    static std::optional<std::string> DecipherText(std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);
    static std::optional<LevelData> ParseLevelData(std::string_view json, std::string* error = nullptr);
    static std::optional<ExtraData> ParseExtraData(std::string_view json, std::string* error = nullptr);
    // Every "|"-separated piece of `data`, empty pieces included, once.
    static WordSet BuildExtraWords(std::string data);

  private:
    struct Result {
        std::optional<Catalogue> catalogue;
        std::string error;
    };
    std::future<Result> loading_;
};

}  // namespace core
