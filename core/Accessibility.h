#pragma once
#include <string>
#include <string_view>

// The player's reading and colour settings, stored with the rest of the settings.
namespace core::accessibility {

inline constexpr std::string_view kTextSizeKey = "zentrix_text_size";      // 0 normal, 1 large, 2 largest
inline constexpr std::string_view kColourSafeKey = "zentrix_colour_safe";  // 1: colour-blind-safe colours
inline constexpr int kTextSizes = 3;

// The stored step; a stored value out of range is logged and reads as normal.
int TextSize();
// Stores the step (wrapped into range) and flushes it.
void SetTextSize(int step);
// How much larger reading text is drawn at the stored step.
float TextScale();
float TextScaleAt(int step);
std::string_view TextSizeName(int step);

bool ColourSafe();
void SetColourSafe(bool on);

// The colour-blind-safe variant of a piece of art when that palette is on ("game/preview_answer.svg"
// -> "game/preview_answer_safe.svg"), else the art itself.
std::string SafeArt(std::string_view sprite);

}  // namespace core::accessibility
