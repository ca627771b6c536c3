#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"

namespace core {

// The packed forms of the catalogue and the dictionary: what the build writes beside the enciphered
// JSON (which stays, for tools and older data) so that a start reads them in one pass, with every
// vector sized from its count and no parse buffers. Little-endian; a string is a u32 length and its
// bytes, a list a u32 count and its items.
//   catalogue:  "ZCPL" u32 version, version string, total_levels, all_words_amount (i32),
//               parts (name, id, num_levels), levels (letters, id, answers, validWords)
//   dictionary: "ZCPX" u32 version, the "|"-joined words
// Readers check every length against the bytes left and the catalogue limits, and fail with a
// reason ("packed catalogue: levels[3].answers: 40 bytes left, the string wants 900"); on failure
// `out` may be partly filled.
inline constexpr std::string_view kPackedLevelsResource = "data/levels.pack";
inline constexpr std::string_view kPackedExtraResource = "data/extra.pack";

std::vector<std::uint8_t> PackLevelData(const LevelData& data);
bool UnpackLevelData(std::span<const std::uint8_t> bytes, LevelData& out, std::string* error = nullptr);

// The packed catalogue's records checked as UnpackLevelData checks them, read as views into `bytes`
// (which must outlive `parts` and `levels`): no copy of any text. `parts` get no level slices.
struct PackedCatalogueIndex {
    std::string_view version;
    int32_t total_levels = 0;
    int32_t all_words_amount = 0;
    std::vector<SubChapter> parts;
    std::vector<CatalogueLevel> levels;
};
bool IndexPackedLevelData(std::span<const std::uint8_t> bytes, PackedCatalogueIndex& out,
                          std::string* error = nullptr);

std::vector<std::uint8_t> PackExtraData(const ExtraData& data);
bool UnpackExtraData(std::span<const std::uint8_t> bytes, ExtraData& out, std::string* error = nullptr);

// The packed resource of the game's data folders, deciphered (not yet checked); nothing when there
// is none or it cannot be deciphered (logged), and the caller reads the JSON form.
std::optional<std::vector<std::uint8_t>> LoadPackedLevelBytes();
std::optional<ExtraData> LoadPackedExtraData();

}  // namespace core
