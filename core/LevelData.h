#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Json.h"

namespace core {

// Catalogue records. Member names are the JSON member names of the "levels" and "extra" resources:
// a member the text lacks keeps its default, one the record lacks is ignored.

struct Level {
    std::string letters;  // the wheel's letters, in the order given
    int32_t id = 0;       // the number shown to the player
    std::vector<std::string> answers;
    std::vector<std::string> validWords;  // may be absent
    bool operator==(const Level&) const = default;
};
ZC_JSON_FIELDS(Level, letters, id, answers, validWords)

// Words stored one after another in a packed catalogue, each a little-endian u32 length and its
// bytes; a view into the catalogue's buffer, which must outlive it.
class PackedWords {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;
        iterator() = default;
        iterator(const std::uint8_t* at, std::uint32_t left) : at_(at), left_(left) {}
        std::string_view operator*() const {
            return {reinterpret_cast<const char*>(at_ + 4), Length()};
        }
        iterator& operator++() {
            at_ += 4 + Length();
            --left_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& o) const { return left_ == o.left_; }

      private:
        std::uint32_t Length() const {
            return std::uint32_t{at_[0]} | std::uint32_t{at_[1]} << 8 | std::uint32_t{at_[2]} << 16 |
                   std::uint32_t{at_[3]} << 24;
        }
        const std::uint8_t* at_ = nullptr;
        std::uint32_t left_ = 0;
    };

    PackedWords() = default;
    PackedWords(const std::uint8_t* first, std::uint32_t count) : first_(first), count_(count) {}
    iterator begin() const { return {first_, count_}; }
    iterator end() const { return {nullptr, 0}; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Walks from the first word: for the short lists of a level.
    std::string_view operator[](std::size_t i) const { return *std::next(begin(), static_cast<std::ptrdiff_t>(i)); }
    std::vector<std::string> ToStrings() const { return {begin(), end()}; }
    bool operator==(const PackedWords& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

  private:
    const std::uint8_t* first_ = nullptr;
    std::uint32_t count_ = 0;
};

// A level of the loaded catalogue: a small fixed record whose texts point into the catalogue's
// packed bytes (no allocation per word).
struct CatalogueLevel {
    std::string_view letters;
    int32_t id = 0;
    PackedWords answers;
    PackedWords validWords;
    bool operator==(const CatalogueLevel&) const = default;
};

struct SubChapter {
    std::string name;
    int32_t id = 0;          // from the file; not used for lookup
    int32_t num_levels = 0;  // consecutive entries of LevelData::levels that belong here
    // Never read from the text: LevelDataSplit points it at this sub-chapter's slice of the
    // catalogue's levels (a view: the catalogue must outlive it).
    std::span<const CatalogueLevel> levels;
    bool operator==(const SubChapter& o) const {
        return name == o.name && id == o.id && num_levels == o.num_levels &&
               std::equal(levels.begin(), levels.end(), o.levels.begin(), o.levels.end());
    }
};
ZC_JSON_FIELDS(SubChapter, name, id, num_levels)

struct LevelData {
    std::string version;
    int32_t total_levels = 0;
    int32_t all_words_amount = 0;
    std::vector<SubChapter> parts;  // in play order
    std::vector<Level> levels;      // every level of every part, flat, in play order
    bool operator==(const LevelData&) const = default;
};
ZC_JSON_FIELDS(LevelData, version, total_levels, all_words_amount, parts, levels)

// Built at start-up from the parts, five to a chapter.
struct Chapter {
    std::string name;       // "Chapter " + id
    int32_t id = 0;         // 1-based
    int32_t num_parts = 0;  // never filled; the count is parts.size()
    std::vector<SubChapter> parts;
    bool operator==(const Chapter&) const = default;
};

// Root of the "extra" resource: every bonus word joined by "|".
struct ExtraData {
    std::string data;
    bool operator==(const ExtraData&) const = default;
};
ZC_JSON_FIELDS(ExtraData, data)

// A level as played, built by Utils::Load.
struct GameLevel {
    int32_t level = 0;       // the level's id; 0 when the triple has no level
    std::string word;        // the letters, unchanged
    std::string answers;     // every answer followed by "|"
    std::string validWords;  // every valid word followed by "|"; empty when there are none
    std::string stars;       // never filled
    bool operator==(const GameLevel&) const = default;
};

}  // namespace core
