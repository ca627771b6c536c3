#include "core/Catalogue.h"

#include <algorithm>

#include "core/CatalogueBinary.h"
#include "core/Const.h"
#include "engine/core/Log.h"

namespace core {

namespace {
std::span<const CatalogueLevel> Slice(std::span<const CatalogueLevel> levels, std::size_t start, int32_t count) {
    if (count <= 0 || start >= levels.size()) return {};
    const std::size_t end = std::min(levels.size(), start + static_cast<std::size_t>(count));
    return levels.subspan(start, end - start);
}
}  // namespace

std::optional<Catalogue> Catalogue::FromPacked(std::vector<std::uint8_t> bytes, WordSet extraWords,
                                               std::string* error) {
    Catalogue c;
    c.bytes_ = std::move(bytes);
    PackedCatalogueIndex index;
    if (!IndexPackedLevelData(c.bytes_, index, error)) return std::nullopt;
    c.version_ = index.version;
    c.levels_ = std::move(index.levels);
    c.partCount_ = index.parts.size();
    c.chapters_.reserve((index.parts.size() + Const::NUM_SUBWORLD - 1) / Const::NUM_SUBWORLD);
    std::size_t start = 0;  // running sum of the earlier parts' num_levels
    for (std::size_t i = 0; i < index.parts.size(); ++i) {
        if (i % Const::NUM_SUBWORLD == 0) {
            Chapter chapter;
            chapter.id = static_cast<int32_t>(c.chapters_.size() + 1);
            chapter.name = engine::Cat("Chapter ", chapter.id);
            chapter.parts.reserve(Const::NUM_SUBWORLD);
            c.chapters_.push_back(std::move(chapter));
        }
        SubChapter& part = c.chapters_.back().parts.emplace_back(std::move(index.parts[i]));
        part.levels = Slice(c.levels_, start, part.num_levels);
        start += static_cast<std::size_t>(std::max(part.num_levels, 0));
    }
    c.extraWords_ = std::move(extraWords);
    return c;
}

Catalogue Catalogue::FromLevelData(const LevelData& data, WordSet extraWords) {
    std::string error;
    auto c = FromPacked(PackLevelData(data), std::move(extraWords), &error);
    if (c) return std::move(*c);
    // A parsed catalogue always packs within the limits its reader enforced.
    engine::Log::Error(engine::Cat("Catalogue: a parsed catalogue does not pack: ", error));
    return {};
}

std::span<const CatalogueLevel> Catalogue::GetLevels(int partIndex) const {
    if (partIndex < 0 || static_cast<std::size_t>(partIndex) >= partCount_) return {};
    const auto w = static_cast<std::size_t>(partIndex) / Const::NUM_SUBWORLD;
    const auto s = static_cast<std::size_t>(partIndex) % Const::NUM_SUBWORLD;
    return chapters_[w].parts[s].levels;
}

}  // namespace core
