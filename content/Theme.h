#pragma once
#include <string>

#include "engine/core/Math.h"

// The game's look in one place: fonts, palette and the sizes screens share. Screens and templates
// take their faces and colours from here, so a change of style is one edit.
namespace content::theme {

// Faces (bundled with the game or from the system's font packages, found by the resource search).
inline const std::string kTitleFont = "fonts/Quicksand-Bold.ttf";
inline const std::string kLabelFont = "fonts/Quicksand-Medium.ttf";
inline const std::string kBodyFont = "fonts/OpenSans-Regular.ttf";
// Letters on the wheel, in the cells and in flight.
inline const std::string kLetterFont = kTitleFont;

// Palette.
constexpr engine::Color kNight = engine::Color::Hex(0x140f3a);      // camera background behind the art
constexpr engine::Color kNightDeep = engine::Color::Hex(0x1d1a45);  // behind full-screen cards
constexpr engine::Color kBar = engine::Color::Hex(0x0e0a2c);        // screen-cover bars
constexpr engine::Color kInk = engine::Color::Hex(0x2b2160);        // text on light plates
constexpr engine::Color kLetterInk = engine::Color::Hex(0x3a286e);  // letters
constexpr engine::Color kCardTitle = engine::Color::Hex(0x4a3d7a);  // titles on cards and dialogs
constexpr engine::Color kCardBody = engine::Color::Hex(0x6a5f92);   // body text on cards
constexpr engine::Color kCardMuted = engine::Color::Hex(0x8a80ad);  // secondary text on cards
constexpr engine::Color kCream = engine::Color::Hex(0xfff4dc);      // text on dark buttons
constexpr engine::Color kLilac = engine::Color::Hex(0xd9d0ff);      // light text on the night sky
constexpr engine::Color kCoral = engine::Color::Hex(0xff8a7a);      // the selected letter's disc

// Design area (portrait, design pixels).
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

}  // namespace content::theme
