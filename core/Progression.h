#pragma once
#include <optional>
#include <vector>

#include "core/LevelData.h"

namespace core {

// A place in the catalogue: chapter, sub-chapter inside it, level inside that, all from 0.
// Ordered as the levels are played.
struct LevelPosition {
    int world = 0;
    int subWorld = 0;
    int level = 0;
    auto operator<=>(const LevelPosition&) const = default;
};

// How many playable levels each sub-chapter of each chapter holds, apart from their content, so the
// progression rules can be tested on any layout.
struct CatalogueShape {
    std::vector<std::vector<int>> levels;  // levels[world][subWorld]

    // Counts the levels the catalogue really has (a sub-chapter whose num_levels runs past the end of
    // the level list holds fewer).
    static CatalogueShape Of(const std::vector<Chapter>& chapters);

    bool Contains(LevelPosition p) const;
    // The level played after `p`, skipping empty sub-chapters; nothing after the last level.
    std::optional<LevelPosition> Next(LevelPosition p) const;
    std::optional<LevelPosition> First() const;
    std::optional<LevelPosition> Last() const;
    // `p` when it is in the catalogue, else the last level that comes before it (the first level
    // when none does); nothing for an empty catalogue. A stored position left behind by a changed
    // catalogue keeps the progress the player made.
    std::optional<LevelPosition> Clamp(LevelPosition p) const;
};

// What winning a level does to the chosen and the furthest positions.
struct AdvanceResult {
    LevelPosition finished;
    LevelPosition current;                 // the level to play next
    std::optional<LevelPosition> furthest;  // the new furthest position, when it moves
    bool wasFurthest = false;   // the finished level was the furthest unlocked one
    bool finishedEveryLevel = false;  // it was the catalogue's last level: the player stays on it
    int numLevels = 0;          // playable levels of the finished level's sub-chapter
};

// The current position moves to the next level in play order (through sub-chapters and chapters);
// the furthest one follows only when the finished level was the furthest, so a replay never moves
// it. The last level of the catalogue has no next one: both positions stay and finishedEveryLevel
// is set. A finished position outside the catalogue moves nothing (logged).
AdvanceResult Advance(const CatalogueShape& shape, LevelPosition finished, LevelPosition furthest);

class Catalogue;
class PlayState;

// The furthest position, kept in the stored settings; the chosen one is the play state's.
class Progression {
  public:
    static LevelPosition Furthest();
    // Stores chapter, then sub-chapter, then level.
    static void SetFurthest(LevelPosition p);

    // With the last word of a level: Advance on the played level and the stored furthest position,
    // the furthest written at once (not flushed: the caller flushes it with the board's last word,
    // so a level won is never lost to a quit or a kill before its card), the result kept in the
    // play state for the card. The played level stays until CheckUnlock.
    static AdvanceResult RecordWin(const Catalogue& catalogue, PlayState& play);
    // When the card appears: the win recorded for the played level (or, without one, Advance as
    // RecordWin does); the played level moves on and what moved is written (not flushed).
    static AdvanceResult CheckUnlock(const Catalogue& catalogue, PlayState& play);
    // The stored furthest position clamped to the loaded catalogue (rewritten, logged, when it
    // pointed outside it), so start-up never hands the board a level that does not exist.
    static LevelPosition ValidFurthest(const Catalogue& catalogue);
};

}  // namespace core
