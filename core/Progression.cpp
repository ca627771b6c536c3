#include "core/Progression.h"

#include <algorithm>

#include "core/PlayState.h"
#include "core/Catalogue.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"

namespace core {

CatalogueShape CatalogueShape::Of(const std::vector<Chapter>& chapters) {
    CatalogueShape shape;
    shape.levels.reserve(chapters.size());
    for (const Chapter& chapter : chapters) {
        // Added even for a chapter without parts, so that indexes into `levels` match chapter
        // indexes.
        std::vector<int>& counts = shape.levels.emplace_back();
        for (const SubChapter& part : chapter.parts) counts.push_back(static_cast<int>(part.levels.size()));
    }
    return shape;
}

bool CatalogueShape::Contains(LevelPosition p) const {
    // Negatives must go before the casts and the last comparison: a level of -1 would otherwise
    // pass as smaller than the count.
    if (p.world < 0 || p.subWorld < 0 || p.level < 0) return false;
    if (static_cast<std::size_t>(p.world) >= levels.size()) return false;
    const std::vector<int>& parts = levels[static_cast<std::size_t>(p.world)];
    if (static_cast<std::size_t>(p.subWorld) >= parts.size()) return false;
    return p.level < parts[static_cast<std::size_t>(p.subWorld)];
}

std::optional<LevelPosition> CatalogueShape::Next(LevelPosition p) const {
    for (int w = std::max(p.world, 0); w < static_cast<int>(levels.size()); ++w) {
        const std::vector<int>& parts = levels[static_cast<std::size_t>(w)];
        // Only p's own world starts at p's sub-chapter; later worlds start at 0. With counts {3,
        // 0} and {2}, the level after (0, 0, 2) is found by trying 3 < 3, then 0 < 0, then 0 < 2,
        // giving (1, 0, 0).
        for (int s = w == p.world ? std::max(p.subWorld, 0) : 0; s < static_cast<int>(parts.size()); ++s) {
            const int from = (w == p.world && s == p.subWorld) ? std::max(p.level + 1, 0) : 0;
            if (from < parts[static_cast<std::size_t>(s)]) return LevelPosition{w, s, from};
        }
    }
    return std::nullopt;
}

std::optional<LevelPosition> CatalogueShape::First() const {
    // Level -1 makes the search begin at level 0, and empty sub-chapters are skipped as in any
    // other step.
    return Next({0, 0, -1});
}

std::optional<LevelPosition> CatalogueShape::Last() const {
    for (int w = static_cast<int>(levels.size()) - 1; w >= 0; --w) {
        const std::vector<int>& parts = levels[static_cast<std::size_t>(w)];
        for (int s = static_cast<int>(parts.size()) - 1; s >= 0; --s)
            if (parts[static_cast<std::size_t>(s)] > 0) return LevelPosition{w, s, parts[static_cast<std::size_t>(s)] - 1};
    }
    return std::nullopt;
}

std::optional<LevelPosition> CatalogueShape::Clamp(LevelPosition p) const {
    if (Contains(p)) return p;
    // Outside the catalogue, the latest level before p is the last level of some sub-chapter.
    std::optional<LevelPosition> best;
    for (int w = 0; w < static_cast<int>(levels.size()); ++w) {
        const std::vector<int>& parts = levels[static_cast<std::size_t>(w)];
        for (int s = 0; s < static_cast<int>(parts.size()); ++s) {
            const int n = parts[static_cast<std::size_t>(s)];
            // An empty sub-chapter has no last level; n - 1 would be -1.
            if (n <= 0) continue;
            const LevelPosition last{w, s, n - 1};
            // Sub-chapters are visited in ascending order, so the last match is the latest. With
            // counts {3, 2} in world 0, (0, 0, 7) becomes (0, 0, 2).
            if (last < p) best = last;
        }
    }
    // When no level comes before p the first one is used; a catalogue without levels gives
    // nothing.
    return best ? best : First();
}

AdvanceResult Advance(const CatalogueShape& shape, LevelPosition finished, LevelPosition furthest) {
    AdvanceResult result;
    result.finished = finished;
    // Holds for the early returns too: after an unknown level or the very last one, play stays
    // where it is.
    result.current = finished;
    if (!shape.Contains(finished)) {
        engine::Log::Warning(engine::Cat("Progression: won level (", finished.world, ", ", finished.subWorld, ", ",
                                         finished.level, ") is not in the catalogue; nothing moves"));
        return result;
    }
    result.numLevels = shape.levels[static_cast<std::size_t>(finished.world)][static_cast<std::size_t>(finished.subWorld)];
    result.wasFurthest = finished == furthest;
    const std::optional<LevelPosition> next = shape.Next(finished);
    if (!next) {
        result.finishedEveryLevel = true;
        return result;
    }
    result.current = *next;
    // Left unset when an earlier level is replayed, which tells callers not to move the unlocked
    // position.
    if (result.wasFurthest) result.furthest = *next;
    return result;
}

LevelPosition Progression::Furthest() {
    return {Prefs::UnlockedChapter(), Prefs::UnlockedSubChapter(), Prefs::UnlockedLevel()};
}

void Progression::SetFurthest(LevelPosition p) {
    Prefs::SetUnlockedChapter(p.world);
    Prefs::SetUnlockedSubChapter(p.subWorld);
    Prefs::SetUnlockedLevel(p.level);
}

AdvanceResult Progression::RecordWin(const Catalogue& catalogue, PlayState& play) {
    if (play.recordedWin && play.recordedWin->finished == play.Played()) return *play.recordedWin;
    const AdvanceResult result = Advance(CatalogueShape::Of(catalogue.Chapters()), play.Played(), Furthest());
    if (result.furthest) SetFurthest(*result.furthest);
    play.recordedWin = result;
    return result;
}

AdvanceResult Progression::CheckUnlock(const Catalogue& catalogue, PlayState& play) {
    const AdvanceResult result = RecordWin(catalogue, play);
    play.recordedWin.reset();
    play.SetPlayed(result.current);
    if (result.furthest) SetFurthest(*result.furthest);
    return result;
}

LevelPosition Progression::ValidFurthest(const Catalogue& catalogue) {
    const LevelPosition stored = Furthest();
    const std::optional<LevelPosition> valid = CatalogueShape::Of(catalogue.Chapters()).Clamp(stored);
    if (!valid || *valid == stored) return stored;
    engine::Log::Warning(engine::Cat("Progression: the stored furthest level (", stored.world, ", ", stored.subWorld,
                                     ", ", stored.level, ") is not in the catalogue; using (", valid->world, ", ",
                                     valid->subWorld, ", ", valid->level, ")"));
    SetFurthest(*valid);
    return *valid;
}

}  // namespace core
