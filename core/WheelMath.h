#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace core {

// The wheel's geometry and orders, separate from its drawing.
namespace WheelMath {
constexpr float kRadius = 80.0f;  // letter circle, in the wheel's local units

// Slot j sits at 90 + j * 360 / n degrees: slot 0 at the top, further slots counter-clockwise.
std::vector<engine::Vec2> SlotPositions(int n, float radius = kRadius);

// Fisher-Yates from the end; the same generator and draw on every platform, so a seed gives the
// same order everywhere.
void Shuffle(std::vector<int>& order, std::mt19937& rng);
// 0..n-1 shuffled with a generator seeded by `seed`: the first order of a level is repeatable.
std::vector<int> SeededOrder(int n, int seed);
// A different order than `current` (unchanged when fewer than two letters).
std::vector<int> ReshuffledOrder(const std::vector<int>& current, std::mt19937& rng);
// Whether `order` is a permutation of 0..n-1 (a stored order may be stale or damaged).
bool IsOrderOf(const std::vector<int>& order, int n);
// Letters in slot order: entry j is word[order[j]].
std::u32string LettersInSlotOrder(const std::u32string& word, const std::vector<int>& order);
// Uniform integer in [lo, hi] without the library's distribution (which differs between libraries).
int UniformInt(std::mt19937& rng, int lo, int hi);
}  // namespace WheelMath

// Which slots a swipe has selected: extend onto a new slot, step back onto the second-to-last one.
class SwipeSelection {
public:
    static constexpr float kHitRadius = 0.35f;  // world units around a slot

    // The slot nearest to the point; on equal distances the lowest index wins. -1 with no slots.
    static int Nearest(engine::Vec3 point, const std::vector<engine::Vec3>& slots);
    // Applies one frame of a held pointer over `slot`; true when the selection changed.
    bool Touch(int slot);
    // Keyboard play: the slot a typed letter takes. Among the slots not selected yet that show
    // `letter`, the one nearest to the last selected slot (the lowest index on a tie, or when nothing
    // is selected yet); -1 when there is none.
    int TypedSlot(const std::vector<char32_t>& slotLetters, const std::vector<engine::Vec3>& slots,
                  char32_t letter) const;
    // Appends a slot not selected yet; false otherwise.
    bool Add(int slot);
    // Drops the last selected slot; false when nothing is selected.
    bool RemoveLast();
    void Clear() { selected_.clear(); }
    const std::vector<int>& selected() const { return selected_; }
    // The line's control points into `out` (its capacity is reused): the selected slots, plus the
    // finger after the first letter (with two or more letters only once the finger has left the last
    // letter's hit circle).
    void Points(const std::vector<engine::Vec3>& slots, engine::Vec3 finger, std::vector<engine::Vec3>& out) const;

private:
    std::vector<int> selected_;
};

}  // namespace core
