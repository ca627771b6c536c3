#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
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

struct SubChapter {
    std::string name;
    int32_t id = 0;          // from the file; not used for lookup
    int32_t num_levels = 0;  // consecutive entries of LevelData::levels that belong here
    // Never read from the text: LevelDataSplit points it at this sub-chapter's slice of the
    // catalogue's levels (a view: the catalogue must outlive it).
    std::span<const Level> levels;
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
