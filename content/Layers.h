#pragma once

// Sorting layers of the game, bottom to top, and the orders of the shell's pieces on the top one.
namespace content::layers {

inline constexpr const char* kFly = "Fly";          // flying letters and coins, above the scene
inline constexpr const char* kOverlay = "Overlay";  // the scene's own overlays (screen cover)
inline constexpr const char* kShell = "Shell";      // dim, dialogs, fader
inline constexpr const char* kSheets = "SdkOverlay";  // the outside services' full-screen sheets
inline constexpr const char* kTop = "Top";            // the toast, readable over everything

inline constexpr int kDimOrder = 0;
inline constexpr int kDialogOrder = 10;
inline constexpr int kMeaningOrder = 50;  // the word-meaning card, over the bonus-word dialog
inline constexpr int kToastOrder = 100;
inline constexpr int kFaderOrder = 200;

// Default, the swipe line's layer, Fly, Overlay, Shell, the sheets' layer, Top: missing ones are put in their place, so
// the order holds whichever screen registers first.
void Register();

}  // namespace content::layers
