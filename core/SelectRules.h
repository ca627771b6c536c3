#pragma once
#include <string>
#include <vector>

#include "core/Progression.h"

namespace core {

// What the chapter and level select screens show, from the stored furthest position.
struct SelectRules {
    // Chapters listed: 0 up to the furthest one, and always the first two (a new player sees what
    // comes next); never past the catalogue.
    static std::vector<int> ChapterList(int furthestChapter, int chapterCount);

    // A sub-chapter entry: locked past the furthest position ("- / -"), else levels won of all:
    // the furthest sub-chapter has won as many as the furthest level's index, earlier ones all.
    struct SubChapterEntry {
        bool locked = true;
        std::string progress;
    };
    static SubChapterEntry SubChapter(int world, int subWorld, int numLevels, LevelPosition furthest);

    enum class LevelMark { Solved, Current, Locked };
    static LevelMark Level(LevelPosition level, LevelPosition furthest);
};

}  // namespace core
