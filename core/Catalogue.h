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

// The level catalogue and the bonus dictionary, read-only once built. The levels are views into
// the packed bytes the catalogue owns (a text per level, not a string per word), grouped in
// chapters of five sub-chapters. Moving keeps every view valid; it cannot be copied.
class Catalogue {
  public:
    // Empty: no chapter, no level, no bonus word.
    Catalogue() = default;
    Catalogue(Catalogue&&) noexcept = default;
    Catalogue& operator=(Catalogue&&) noexcept = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The packed catalogue's deciphered bytes, checked and indexed; they become its storage.
    // Nothing (reason in `error`) when they are not a packed catalogue.
    static std::optional<Catalogue> FromPacked(std::vector<std::uint8_t> bytes, WordSet extraWords,
                                               std::string* error = nullptr);
    // A parsed catalogue (the JSON form, tests), packed first.
    static Catalogue FromLevelData(const LevelData& data, WordSet extraWords = {});

    // Whether it has at least one chapter.
    bool IsLoaded() const { return !chapters_.empty(); }
    // Parts 5k..5k+4 form chapter k ("Chapter k+1"); each part's levels are its slice of Levels().
    const std::vector<Chapter>& Chapters() const { return chapters_; }
    // Every level of every part, flat, in play order.
    std::span<const CatalogueLevel> Levels() const { return levels_; }
    std::size_t PartCount() const { return partCount_; }
    // The levels of part `partIndex`: the num_levels entries after those of the earlier parts;
    // shorter when the catalogue runs out, empty for an unknown part.
    std::span<const CatalogueLevel> GetLevels(int partIndex) const;
    // Membership is exact; the board tries a word's lower- and upper-case forms.
    const WordSet& ExtraWords() const { return extraWords_; }
    std::string_view Version() const { return version_; }

  private:
    friend class CatalogueLoader;  // hands the bonus words over once both loads are done
    std::vector<std::uint8_t> bytes_;
    std::string_view version_;
    std::vector<CatalogueLevel> levels_;
    std::vector<Chapter> chapters_;
    std::size_t partCount_ = 0;
    WordSet extraWords_;
};

}  // namespace core
