#pragma once
#include <random>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/Progression.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "tween/Tween.h"
#include "net/GameConfig.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace core {
class GameServices;
}

namespace board {

class TextPreview;

// One letter disc of the wheel. Its template fills the references; the wheel lights it while it is
// part of the swipe.
class WheelLetter : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> face;
    engine::Sprite normalFace, selectedFace;
    engine::Color normalInk = engine::Color::Hex(0x3a286e);
    engine::Color selectedInk = engine::Color::White();
    float popScale = 1.14f;  // a short pop when the letter joins the swipe

    // Repeating the current state does nothing (no second pop).
    void SetSelected(bool selected);
    bool selected() const { return selected_; }

private:
    bool selected_ = false;
    tween::Tween pop_;
};

// The letter wheel: the level's letters on a circle, in a per-level order that is stored and can be
// reshuffled. One per game scene.
class DrawLine;

class PanObject : public engine::Component {
public:
    // The local game configuration; set by the builder, the built-in defaults without one.
    const net::GameConfig* config = nullptr;
    static constexpr float RADIUS = 80;  // letter circle, in the wheel's local units
    static constexpr const char* kLetterTemplate = "Letter";

    int numLetters = 0;
    std::string word;     // not used
    std::string panWord;  // the letters in slot order (UTF-8)
    core::GameLevel gameLevel;
    std::vector<engine::Vec3> letterPositions;       // world position of each slot
    std::vector<engine::Vec3> letterLocalPositions;  // around the centre
    // Radius of a letter's drawn disc in the same local units (set by the scene; 0 leaves the swipe's default).
    float letterDiscRadius = 0;
    std::vector<engine::Ref<engine::Text>> letterTexts;  // in word order: element i shows letter i
    std::vector<int> indexes;  // entry j: the index into the word of the letter in slot j
    int world = 0, subWorld = 0, level = 0;
    // Set by the scene's wrapper.
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<TextPreview> textPreview;
    core::GameServices* services = nullptr;  // plays the shuffle's click; set by the scene builder
    // The swipe line that selects this wheel's slots; set by the scene builder.
    engine::Ref<DrawLine> line;
    std::string letterTemplate = kLetterTemplate;

    void Awake() override;
    void OnDestroy() override;

    // Lays out the level's letters (replacing any from an earlier load); they reach their slots on
    // the next frame.
    // `played` keys the stored letter order.
    void Load(const core::GameLevel& level, core::LevelPosition played = {});
    void GetPanWord();
    // A different order than the current one (same order below two letters).
    void GetShuffledWord();
    // The shuffle button: a new stored order, letters glide to their new slots.
    void Shuffle();

    // Lights the discs of these slots, darkens the others.
    void ShowSelection(const std::vector<int>& slots);
    // Recomputes the slots' world positions (after the wheel moved) and hands them to the swipe.
    void RefreshSlotPositions();
    // The letter shown in slot j (UTF-8, upper case), empty outside the wheel.
    std::string LetterAtSlot(int slot) const;
    // The letter objects in word order.
    const std::vector<engine::Ref<WheelLetter>>& Letters() const { return letters_; }

private:
    void PlaceLetters();
    engine::Transform* CenterTransform() const;
    TextPreview* Preview() const;
    int SlotOfLetter(int letterIndex) const;
    int RandomTilt();
    void ClearLetters();

    std::u32string letters32_;  // the trimmed word
    std::vector<engine::Ref<WheelLetter>> letters_;
    std::vector<engine::Ref<engine::Transform>> letterObjects_;
    std::mt19937 rng_{std::random_device{}()};
};

// Upper case for the Latin letters (ASCII and Latin-1); other scripts are left as they are.
char32_t ToUpperLetter(char32_t c);
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace board
