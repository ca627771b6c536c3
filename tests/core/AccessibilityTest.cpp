/*
 * Checks that the text size and the colour-safe setting survive a round trip through PlayerPrefs,
 * and that stored values out of range read as the defaults. Both settings live in that store, so
 * it is emptied around each case.
 */
#include <gtest/gtest.h>

#include "core/Accessibility.h"
#include "engine/services/PlayerPrefs.h"

namespace {
namespace a11y = core::accessibility;
using engine::PlayerPrefs;

class AccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(AccessibilityTest, TextSizeStepsRoundAndBadStoredValuesReadAsNormal) {
    EXPECT_EQ(a11y::TextSize(), 0);
    EXPECT_FLOAT_EQ(a11y::TextScale(), 1.0f);
    // Starting from 0 also requires the first scale to be positive; each later one must be
    // strictly larger.
    float previous = 0;
    for (int step = 0; step < a11y::kTextSizes; ++step) {
        a11y::SetTextSize(step);
        EXPECT_EQ(PlayerPrefs::GetInt(a11y::kTextSizeKey), step);
        EXPECT_GT(a11y::TextScale(), previous) << step;
        previous = a11y::TextScale();
    }
    a11y::SetTextSize(a11y::kTextSizes);  // one past the largest: back to normal
    EXPECT_EQ(a11y::TextSize(), 0);
    for (int stored : {-1, 3, 99}) {
        // Written straight to the store, past SetTextSize, so it is the reading side that has to
        // cope.
        PlayerPrefs::SetInt(a11y::kTextSizeKey, stored);
        EXPECT_EQ(a11y::TextSize(), 0) << stored;
        EXPECT_FLOAT_EQ(a11y::TextScale(), 1.0f) << stored;
    }
}

TEST_F(AccessibilityTest, ColourSafeArtOnlyWhenOn) {
    EXPECT_FALSE(a11y::ColourSafe());
    EXPECT_EQ(a11y::SafeArt("game/preview_answer.svg"), "game/preview_answer.svg");
    a11y::SetColourSafe(true);
    EXPECT_TRUE(a11y::ColourSafe());
    EXPECT_EQ(a11y::SafeArt("game/preview_answer.svg"), "game/preview_answer_safe.svg");
    // The suffix is not added to every name: this one stays as it is even with the setting on.
    EXPECT_EQ(a11y::SafeArt("game/coin.png"), "game/coin.png");
    PlayerPrefs::SetInt(a11y::kColourSafeKey, 7);  // damaged: the usual colours
    EXPECT_FALSE(a11y::ColourSafe());
}
}  // namespace
