/*
 * Keeps two player settings in PlayerPrefs and turns them into text scales, names and art paths.
 * Each read goes back to the store, so a change takes effect at the next call, and each write is
 * flushed at once. A stored value out of range reads as the default but is left in the store.
 */
#include "core/Accessibility.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"

namespace core::accessibility {
using engine::PlayerPrefs;

namespace {
// Indexed by the text size step, as is kNames, so both must keep the same order.
constexpr std::array<float, kTextSizes> kScales = {1.0f, 1.15f, 1.3f};
constexpr std::array<std::string_view, kTextSizes> kNames = {"Normal", "Large", "Largest"};
}  // namespace

int TextSize() {
    const int step = PlayerPrefs::GetInt(kTextSizeKey, 0);
    if (step >= 0 && step < kTextSizes) return step;
    // Read once per text per frame: say it only while the bad value stays.
    static int reported = -1;
    if (reported != step) {
        engine::Log::Warning(engine::Cat("Settings: ", kTextSizeKey, " holds ", step, ", not 0..",
                                         kTextSizes - 1, "; normal text size"));
        // The value last warned about is remembered, so further reads of it stay quiet.
        reported = step;
    }
    return 0;
}

void SetTextSize(int step) {
    // Adding kTextSizes handles negative remainders: 3 becomes 0 and -1 becomes 2, so a caller can
    // step past either end.
    step = ((step % kTextSizes) + kTextSizes) % kTextSizes;
    PlayerPrefs::SetInt(kTextSizeKey, step);
    PlayerPrefs::Save();
}

float TextScaleAt(int step) {
    return step >= 0 && step < kTextSizes ? kScales[step] : 1.0f;
}
float TextScale() {
    return TextScaleAt(TextSize());
}
std::string_view TextSizeName(int step) {
    return step >= 0 && step < kTextSizes ? kNames[step] : kNames[0];
}

bool ColourSafe() {
    const int v = PlayerPrefs::GetInt(kColourSafeKey, 0);
    if (v != 0 && v != 1) {
        static int reported = -1;
        if (reported != v) {
            engine::Log::Warning(
                engine::Cat("Settings: ", kColourSafeKey, " holds ", v, ", not 0 or 1; usual colours"));
            reported = v;
        }
        return false;
    }
    return v == 1;
}

void SetColourSafe(bool on) {
    PlayerPrefs::SetInt(kColourSafeKey, on ? 1 : 0);
    PlayerPrefs::Save();
}

std::string SafeArt(std::string_view sprite) {
    std::string name(sprite);
    if (!ColourSafe()) return name;
    const std::size_t dot = name.rfind(".svg");
    // A name without ".svg" comes back unchanged; whether the variant exists is not checked here.
    if (dot == std::string::npos) return name;
    return name.insert(dot, "_safe");
}

}  // namespace core::accessibility
