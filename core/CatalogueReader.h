#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/LevelData.h"

namespace core {

// Streams the "levels" JSON straight into a LevelData, without building a value tree first: the
// catalogue is megabytes and read at every start. Same rules and messages as engine::Json for
// records: members by name, a missing or null member keeps its default, unknown members are
// skipped, a value of the wrong type or out of range fails naming the member ("member
// 'levels[3].id': expected an integer, got string"). A member given twice takes its last value,
// whatever the type of the earlier one. On failure `out` may be partly filled.
//
// The text is parsed with simdjson first; only a text that fails there is read again by the
// streaming reader, which gives today's messages (and answers what it reads). `padded` promises
// that kJsonPadding readable bytes follow the text, which saves simdjson a copy.
bool ReadLevelData(std::string_view json, LevelData& out, std::string* error = nullptr, bool padded = false);

// The "extra" record the same way (messages of engine::Json's record reader).
bool ReadExtraData(std::string_view json, ExtraData& out, std::string* error = nullptr, bool padded = false);

// The two halves of ReadLevelData, for tests that hold them against each other: the fast reader
// answers false on anything it does not accept (no message), the streaming reader is today's.
bool ReadLevelDataFast(std::string_view json, LevelData& out, bool padded = false);
bool ReadLevelDataStreaming(std::string_view json, LevelData& out, std::string* error = nullptr);

// What a catalogue may hold: a 60,000-level catalogue is about 22 MB of text; these bounds keep a
// hostile file from taking more than a few hundred MB.
inline constexpr std::size_t kMaxCatalogueBytes = 32u << 20;
inline constexpr std::size_t kMaxCatalogueParts = 50'000;
inline constexpr std::size_t kMaxCatalogueLevels = 250'000;
inline constexpr std::size_t kMaxCatalogueWords = 4'000'000;  // answers and valid words together
inline constexpr std::size_t kJsonPadding = 64;

}  // namespace core
