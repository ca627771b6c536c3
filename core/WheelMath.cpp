/*
 * Lays out the letter wheel, shuffles it and tracks which slots a swipe or typing has chosen. An
 * order is a permutation of letter indexes, its k-th entry naming the letter shown in slot k.
 * SwipeSelection keeps the chosen slots in the order picked, and Touch and Add both refuse to
 * enter a slot twice.
 */
#include "core/WheelMath.h"

#include <algorithm>
#include <cmath>

namespace core {
using engine::Vec2;
using engine::Vec3;

namespace WheelMath {

std::vector<Vec2> SlotPositions(int n, float radius) {
    std::vector<Vec2> out;
    for (int j = 0; j < n; ++j) {
        // Starts at 90 degrees, on the positive y axis, and goes counter-clockwise: four slots lie
        // at 90, 180, 270 and 360 degrees.
        const float a = (90.0f + j * 360.0f / n) * engine::kDeg2Rad;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

int UniformInt(std::mt19937& rng, int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    // Rejection sampling keeps the draw unbiased.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // Draws at or above the largest multiple of span are thrown away, as they would favour the low
    // results. For span 3 the limit is 4294967295, so just that one value is redrawn.
    uint64_t v;
    do {
        v = rng();
    } while (v >= limit);
    return lo + static_cast<int>(v % span);
}

void Shuffle(std::vector<int>& order, std::mt19937& rng) {
    // Fisher-Yates from the end: each step fixes one place with a pick from those not yet fixed,
    // itself included.
    for (int m = static_cast<int>(order.size()); m >= 2; --m) {
        const int k = UniformInt(rng, 0, m - 1);
        std::swap(order[k], order[m - 1]);
    }
}

std::vector<int> SeededOrder(int n, int seed) {
    std::vector<int> order(std::max(0, n));
    for (int i = 0; i < n; ++i) order[i] = i;
    // The standard fixes the mt19937 sequence, and UniformInt replaces the library distribution,
    // whose results may differ between implementations, so a seed gives the same order everywhere.
    std::mt19937 rng(static_cast<uint32_t>(seed));
    Shuffle(order, rng);
    return order;
}

std::vector<int> ReshuffledOrder(const std::vector<int>& current, std::mt19937& rng) {
    std::vector<int> next = current;
    // With fewer than two entries no other order exists and the loop below would not end; it
    // likewise relies on the entries not being all equal.
    if (current.size() < 2) return next;
    do {
        Shuffle(next, rng);
    } while (next == current);
    return next;
}

bool IsOrderOf(const std::vector<int>& order, int n) {
    if (static_cast<int>(order.size()) != n) return false;
    std::vector<bool> seen(order.size(), false);
    for (int i : order) {
        // The range test must precede the lookup in seen. With the length already matched, no
        // repeats means no gaps.
        if (i < 0 || i >= n || seen[i]) return false;
        seen[i] = true;
    }
    return true;
}

std::u32string LettersInSlotOrder(const std::u32string& word, const std::vector<int>& order) {
    std::u32string out;
    for (int i : order)
        if (i >= 0 && i < static_cast<int>(word.size())) out += word[i];
    return out;
}

}  // namespace WheelMath

int SwipeSelection::Nearest(Vec3 point, const std::vector<Vec3>& slots) {
    int best = -1;
    float bestD = 0;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const Vec3 d = slots[i] - point;
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        // Strictly less, so the lower index wins a tie; an empty list leaves -1.
        if (best < 0 || sq < bestD) {
            best = i;
            bestD = sq;
        }
    }
    return best;
}

bool SwipeSelection::Touch(int slot) {
    if (slot < 0) return false;
    const size_t n = selected_.size();
    // Going back to the slot before the last undoes the last one: 0, 1, 2 touched at 1 becomes 0,
    // 1. This is tested first, because the search below would merely find the slot already chosen.
    if (n >= 2 && selected_[n - 2] == slot) {
        selected_.pop_back();
        return true;
    }
    if (std::find(selected_.begin(), selected_.end(), slot) == selected_.end()) {
        selected_.push_back(slot);
        return true;
    }
    return false;
}

// Among unchosen slots with this letter, takes the one nearest the last chosen slot. With nothing
// chosen the distances stay 0 and the lowest index wins.
int SwipeSelection::TypedSlot(const std::vector<char32_t>& slotLetters, const std::vector<Vec3>& slots,
                              char32_t letter) const {
    const bool hasLast = !selected_.empty() && selected_.back() >= 0 && selected_.back() < static_cast<int>(slots.size());
    int best = -1;
    float bestD = 0;
    for (int i = 0; i < static_cast<int>(slotLetters.size()); ++i) {
        if (slotLetters[i] != letter || std::find(selected_.begin(), selected_.end(), i) != selected_.end()) continue;
        float sq = 0;
        if (hasLast && i < static_cast<int>(slots.size())) {
            const Vec3 d = slots[i] - slots[selected_.back()];
            sq = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        if (best < 0 || sq < bestD) {
            best = i;
            bestD = sq;
        }
    }
    return best;
}

// Unlike Touch, never steps back: a slot already chosen is refused.
bool SwipeSelection::Add(int slot) {
    if (slot < 0 || std::find(selected_.begin(), selected_.end(), slot) != selected_.end()) return false;
    selected_.push_back(slot);
    return true;
}

bool SwipeSelection::RemoveLast() {
    if (selected_.empty()) return false;
    selected_.pop_back();
    return true;
}

void SwipeSelection::Points(const std::vector<Vec3>& slots, Vec3 finger, std::vector<Vec3>& out) const {
    out.clear();
    for (int s : selected_)
        if (s >= 0 && s < static_cast<int>(slots.size())) out.push_back(slots[s]);
    // A single slot needs the finger as the line's second end. With more, the finger is left out
    // while within kHitRadius of the last slot.
    if (out.size() == 1 || (out.size() >= 2 && Vec3::Distance(out.back(), finger) >= kHitRadius)) out.push_back(finger);
}

}  // namespace core
