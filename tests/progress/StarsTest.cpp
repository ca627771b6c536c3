/*
 * Checks that a level's stored star count can rise but not fall, that levels keep separate counts,
 * and that the count sits in PlayerPrefs under a key with the level number.
 */
#include <gtest/gtest.h>

#include "engine/services/PlayerPrefs.h"
#include "progress/LevelManager.h"

using progress::LevelManager;

TEST(LevelStarsTest, StoredStarsNeverGoDown) {
    engine::PlayerPrefs::DeleteAll();
    EXPECT_EQ(LevelManager::GetNumStar(7, 2), 2);  // the caller's default while nothing is stored
    LevelManager::SetNumStar(7, 3);
    LevelManager::SetNumStar(7, 1);
    EXPECT_EQ(LevelManager::GetNumStar(7, 0), 3);
    LevelManager::SetNumStar(8, 1);
    EXPECT_EQ(LevelManager::GetNumStar(8, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("zentrix_num_star_level_7", 0), 3);
    engine::PlayerPrefs::DeleteAll();
}
