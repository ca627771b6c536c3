#pragma once
#include <cstdint>
#include <string>

namespace core {

// The chosen or played level and the cache of the stored furthest position, shared by every screen.
// Lives in the core because the stored-settings wrapper keeps the cache in step with the store.
struct GameState {
    static inline int32_t currentWorld = 0;
    static inline int32_t currentSubWorld = 0;
    static inline int32_t currentLevel = 0;
    static inline std::string currentSubWorldName = "Subworld name";
    // -1 until the stored value is first read.
    static inline int32_t unlockedWorld = -1;
    static inline int32_t unlockedSubWord = -1;
    static inline int32_t unlockedLevel = -1;
};

}  // namespace core
