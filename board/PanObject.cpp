#include "board/PanObject.h"

#include <algorithm>

#include "board/DrawLine.h"
#include "core/Prefs.h"
#include "core/WheelMath.h"
#include "board/TextPreview.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/Utf8.h"
#include "net/ConfigManager.h"
#include "presentation/SoundManager.h"
#include "presentation/Timer.h"

namespace board {
using engine::Vec3;

namespace {
constexpr float kShuffleSeconds = 0.15f;
constexpr int kMinTilt = -10, kMaxTilt = 9;
// A configured letter size outside this range is a broken config, not a style.
constexpr int kMinFontSize = 4, kMaxFontSize = 200;
constexpr int kDefaultFontSize = 14;

}  // namespace

char32_t ToUpperLetter(char32_t c) { return engine::text::UpperLatin1(c); }

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        // A malformed byte adds no letter, so the wheel has fewer slots instead of a broken
        // character. The loop relies on Next moving `i` on in this case too.
        if (engine::utf8::Next(text, i, &cp)) out += static_cast<char32_t>(cp);
        else engine::Log::Warning("PanObject: a malformed byte in the level's letters is skipped");
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += engine::utf8::Encode(static_cast<uint32_t>(c));
    return out;
}

// ---- WheelLetter ----

void WheelLetter::SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    if (auto* img = face.Get()) img->sprite = selected ? selectedFace : normalFace;
    if (auto* t = text.Get()) t->color = selected ? selectedInk : normalInk;
    engine::Transform* tr = transform();
    // Stops a pop still running; otherwise two tweens would pull at the same scale.
    pop_.Kill();
    // Selecting grows the disc to popScale and then settles it back to 1. The second tween is kept
    // in `pop_` too, so the next change can stop either step. Deselecting goes straight to 1,
    // which also repairs a pop cut off halfway.
    if (selected && popScale != 1) {
        pop_ = tween::ScaleTo(tr, popScale, 0.07f).SetEase(tween::Ease::OutQuad).SetLink(this).OnComplete([this] {
            pop_ = tween::ScaleTo(transform(), 1.0f, 0.12f).SetEase(tween::Ease::OutBack).SetLink(this);
        });
    } else {
        pop_ = tween::ScaleTo(tr, 1.0f, 0.08f).SetLink(this);
    }
}

// ---- PanObject ----

void PanObject::Awake() {}

void PanObject::OnDestroy() {}

engine::Transform* PanObject::CenterTransform() const {
    engine::Transform* c = centerPoint.Get();
    // Without a centre point the slots circle the wheel's own transform.
    return c ? c : transform();
}

TextPreview* PanObject::Preview() const { return textPreview.Get(); }

int PanObject::RandomTilt() { return core::WheelMath::UniformInt(rng_, kMinTilt, kMaxTilt); }

// Destroys through `letterObjects_`, because an entry in `letters_` is null when the template has
// no WheelLetter. The three lists are parallel and must be emptied together.
void PanObject::ClearLetters() {
    for (auto& obj : letterObjects_)
        if (auto* t = obj.Get()) engine::Destroy(t->gameObject());
    letterObjects_.clear();
    letters_.clear();
    letterTexts.clear();
}

void PanObject::Load(const core::GameLevel& lvl, core::LevelPosition played) {
    world = played.world;
    subWorld = played.subWorld;
    level = played.level;
    gameLevel = lvl;
    letters32_ = DecodeUtf8(std::string(engine::text::Trim(lvl.word)));
    numLetters = static_cast<int>(letters32_.size());
    if (numLetters == 0) engine::Log::Error(engine::Cat("PanObject: level ", lvl.level, " has no letters"));
    ClearLetters();

    letterLocalPositions.clear();
    for (engine::Vec2 p : core::WheelMath::SlotPositions(numLetters, RADIUS)) letterLocalPositions.push_back(Vec3(p));
    RefreshSlotPositions();

    int fontSize = net::ConfigManager::Config(config).fontSizeInDiskMainScene;
    if (fontSize < kMinFontSize || fontSize > kMaxFontSize) {
        engine::Log::Warning(engine::Cat("PanObject: letter font size ", fontSize, " from the game config is out of range; ",
                                         kDefaultFontSize, " is used"));
        fontSize = kDefaultFontSize;
    }
    engine::Transform* center = CenterTransform();
    for (int i = 0; i < numLetters; ++i) {
        engine::GameObject* go = engine::Templates::Instantiate(letterTemplate, center);
        if (!go) {
            engine::Log::Error(engine::Cat("PanObject: letter template \"", letterTemplate, "\" is missing"));
            go = engine::CreateObject("Letter", center);
        }
        engine::Transform* tr = go->transform();
        tr->SetLocalScale(1.0f);
        tr->SetLocalPosition({0, 0, 0});
        tr->SetLocalRotation(static_cast<float>(RandomTilt()));
        WheelLetter* letter = go->GetComponent<WheelLetter>();
        engine::Text* t = letter ? letter->text.Get() : go->GetComponentInChildren<engine::Text>();
        if (t) {
            t->text = engine::utf8::Encode(static_cast<uint32_t>(ToUpperLetter(letters32_[i])));
            t->fontSize = static_cast<float>(fontSize);
        } else {
            engine::Log::Error("PanObject: the letter template has no text");
        }
        letterObjects_.push_back(tr);
        letters_.push_back(letter);
        letterTexts.push_back(t);
    }

    indexes = core::Prefs::GetPanWordIndexes(world, subWorld, level);
    if (!core::WheelMath::IsOrderOf(indexes, numLetters)) {
        if (!indexes.empty())
            engine::Log::Warning(engine::Cat("PanObject: stored wheel order of level ", world, "_", subWorld, "_", level,
                                             " does not fit ", numLetters, " letters; the first order is used"));
        indexes = core::WheelMath::SeededOrder(numLetters, level);
        core::Prefs::SetPanWordIndexes(world, subWorld, level, indexes);
    }
    GetPanWord();

    if (gameObject()->activeInHierarchy()) presentation::Timer::Schedule(this, 0, [this] { PlaceLetters(); });
    else PlaceLetters();
}

// Searches `indexes` backwards: with {2, 0, 1}, letter 0 sits in slot 1. A letter found in no slot
// gives -1, which callers must check before using it as an index.
int PanObject::SlotOfLetter(int letterIndex) const {
    for (int j = 0; j < static_cast<int>(indexes.size()); ++j)
        if (indexes[j] == letterIndex) return j;
    return -1;
}

void PanObject::PlaceLetters() {
    // The layout has settled by now, so the slots' world positions are final.
    RefreshSlotPositions();
    for (int i = 0; i < static_cast<int>(letterObjects_.size()); ++i) {
        engine::Transform* tr = letterObjects_[i].Get();
        const int slot = SlotOfLetter(i);
        if (tr && slot >= 0) tr->SetLocalPosition(letterLocalPositions[slot]);
    }
}

void PanObject::RefreshSlotPositions() {
    engine::Transform* center = CenterTransform();
    // The points are transformed in two dimensions only, so the depth is taken from the centre.
    const float z = center->position().z;
    letterPositions.clear();
    for (const Vec3& local : letterLocalPositions) {
        const engine::Vec2 p = center->TransformPoint(local.xy());
        letterPositions.push_back(Vec3(p.x, p.y, z));
    }
    if (DrawLine* l = line.Get()) {
        l->letterPositions = letterPositions;
        if (letterDiscRadius > 0 && !letterLocalPositions.empty()) {
            // Measures the disc in world units by transforming a slot's centre and a point one
            // radius to its right. If the wheel is scaled by 2, a local radius of 10 becomes 20.
            const engine::Vec2 c = center->TransformPoint(letterLocalPositions.front().xy());
            const engine::Vec2 e = center->TransformPoint(letterLocalPositions.front().xy() + engine::Vec2{letterDiscRadius, 0});
            l->letterRadius = engine::Vec2::Distance(c, e);
        }
    }
}

void PanObject::GetPanWord() {
    // For the word "CAT" and the order {2, 0, 1} this gives "TCA". `panWord` keeps the letters'
    // case as stored in the level, while the preview gets them in upper case.
    const std::u32string pan = core::WheelMath::LettersInSlotOrder(letters32_, indexes);
    panWord = EncodeUtf8(pan);
    if (TextPreview* preview = Preview()) {
        preview->word.clear();
        for (char32_t c : pan) preview->word += ToUpperLetter(c);
    }
}

void PanObject::GetShuffledWord() {
    indexes = core::WheelMath::ReshuffledOrder(indexes, rng_);
    GetPanWord();
}

void PanObject::Shuffle() {
    GetShuffledWord();
    core::Prefs::SetPanWordIndexes(world, subWorld, level, indexes);
    for (int i = 0; i < static_cast<int>(letterObjects_.size()); ++i) {
        engine::Transform* tr = letterObjects_[i].Get();
        const int slot = SlotOfLetter(i);
        if (!tr || slot < 0) continue;
        tween::LocalMoveTo(tr, letterLocalPositions[slot], kShuffleSeconds);
        tween::RotateTo(tr, static_cast<float>(RandomTilt()), kShuffleSeconds);
    }
    if (services) services->Audio().PlayButton();
}

void PanObject::ShowSelection(const std::vector<int>& slots) {
    for (int i = 0; i < static_cast<int>(letters_.size()); ++i) {
        WheelLetter* letter = letters_[i].Get();
        if (!letter) continue;
        // `slots` holds slot numbers while `letters_` runs in word order, so each letter is
        // translated first. An empty list darkens the whole wheel.
        const int slot = SlotOfLetter(i);
        letter->SetSelected(std::find(slots.begin(), slots.end(), slot) != slots.end());
    }
}

std::string PanObject::LetterAtSlot(int slot) const {
    // Checks two ranges in turn: the slot within the order, then the letter it names within the
    // word. For "cat" and the order {2, 0, 1}, slot 0 gives "T" and slot 3 an empty string.
    if (slot < 0 || slot >= static_cast<int>(indexes.size())) return {};
    const int i = indexes[slot];
    if (i < 0 || i >= static_cast<int>(letters32_.size())) return {};
    return engine::utf8::Encode(static_cast<uint32_t>(ToUpperLetter(letters32_[i])));
}

}  // namespace board
