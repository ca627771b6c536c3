/*
 * Derives what the select screens show from the furthest position alone, so nothing is stored per
 * level.
 */
#include "core/SelectRules.h"

#include <algorithm>

namespace core {

std::vector<int> SelectRules::ChapterList(int furthestChapter, int chapterCount) {
    // The catalogue bound is applied last and beats the two-chapter minimum: one chapter lists
    // just 0, and none gives limit -1 and an empty list.
    const int limit = std::min(std::max(furthestChapter, 1), chapterCount - 1);
    std::vector<int> list;
    for (int i = 0; i <= limit; ++i) list.push_back(i);
    return list;
}

SelectRules::SubChapterEntry SelectRules::SubChapter(int world, int subWorld, int numLevels, LevelPosition furthest) {
    if (world > furthest.world || (world == furthest.world && subWorld > furthest.subWorld)) return {true, "- / -"};
    const int won = (world == furthest.world && subWorld == furthest.subWorld) ? furthest.level : numLevels;
    return {false, std::to_string(won) + "/" + std::to_string(numLevels)};
}

SelectRules::LevelMark SelectRules::Level(LevelPosition level, LevelPosition furthest) {
    if (level < furthest) return LevelMark::Solved;
    if (level == furthest) return LevelMark::Current;
    return LevelMark::Locked;
}

}  // namespace core
